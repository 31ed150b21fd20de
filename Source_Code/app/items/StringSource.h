#pragma once
// Where the engine gets user-visible texts by string id. The language-library lookup
// implements it; tests use a small table.

#include "app/resources/Sentences.h"

#include <QString>
#include <type_traits>

namespace tovu::items {

class StringSource {
public:
    virtual ~StringSource() = default;
    virtual QString GetResString(int id) const = 0;
};

// The text of a sentence with its words in place of %1, %2 ...: exactly as many words as
// the sentence takes, in one pass, so a "%" in a word is never taken for a placeholder.
template <int Words, typename... Word>
QString fill(const StringSource& strings, resources::Sentence<Words> sentence, const Word&... words)
{
    static_assert(sizeof...(Word) == Words, "a sentence is filled with exactly the words it takes");
    static_assert((std::is_convertible_v<const Word&, QString> && ...), "a word is a text: numbers go in as text");
    return strings.GetResString(sentence.id).arg(QString(words)...);
}

} // namespace tovu::items
