#pragma once
// The fixture of the tests that put the stand-in beside another word processor reading the
// same .docx (LibreOffice): skipped where none is installed.
#include "WordTestSupport.h"
#include "support/SideBySide.h"

namespace tovu::platform::word::test {

class OfficeSideBySideTest : public WordTest {
protected:
    void SetUp() override
    {
        WordTest::SetUp();
        QString why;
        office = tovu::test::otherWordProcessor(&why);
        if (office.isEmpty())
            GTEST_SKIP() << qPrintable(why);
    }

    // The .docx as the other program reads it, saved as its flat text document in folder;
    // the file's path (empty, with a failure, when the conversion did not work).
    QString flatDocument(const QString& docx, const QString& folder)
    {
        QString log;
        const QString fodt = tovu::test::convertTo(office, docx, QStringLiteral("fodt"), file(folder), &log);
        EXPECT_FALSE(fodt.isEmpty()) << qPrintable(log);
        return fodt;
    }

    QString office;  // the other program
};

} // namespace tovu::platform::word::test
