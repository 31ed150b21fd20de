// File, Open; File, Save; File, Save Individual Item.
#include "app/mainwindow/FileMenus.h"

#include "app/items/FailureText.h"
#include "app/items/FileHandlingModule.h"
#include "app/items/LoadReportText.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/ItemCommands.h"
#include "app/mainwindow/ItemViews.h"

#include <QDir>
#include <QFileInfo>

namespace tovu::mainwindow {

QString savedItemsFileName(const QString& chosen)
{
    return QFileInfo(chosen).suffix().compare(QLatin1String("dfd"), Qt::CaseInsensitive) == 0 ? chosen
                                                                                              : chosen + QStringLiteral(".dfd");
}

FileMenus::FileMenus(frmmain& window) : w_(window)
{
    w_.connectCommand("mnuOpen", [this] { mnuOpen_Click(); });
    w_.connectCommand("mnuSave", [this] { mnuSave_Click(); });
    w_.connectCommand("mnuSaveIndividual", [this] { mnuSaveIndividual_Click(); });
}

QString FileMenus::startFolder() const
{
    const MainContext& ctx = w_.context();
    const QString last = ctx.settings.GetSetting(QStringLiteral("Application"), QStringLiteral("Path"));
    // A folder that is gone would open the dialog in its parent with the gone folder's
    // name typed as the file name: each choice is taken only while it exists.
    for (const QString& folder : {last, ctx.paths.documentsFolder})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void FileMenus::rememberFolderOf(const QString& file)
{
    w_.context().settings.SaveSetting(QStringLiteral("Application"), QStringLiteral("Path"), QFileInfo(file).absolutePath());
}

bool FileMenus::mnuOpen_Click()
{
    MainContext& ctx = w_.context();
    CommonDialog& dialog = w_.commonDialog();
    // Unsaved items are not dropped without asking, and nothing is emptied before the
    // new file has been read whole.
    if (w_.modified()) {
        const Answer a = ctx.ui.askYesNoCancel(ctx.language.GetResString(ids::OpenUnsavedQuestion),
                                                ctx.language.GetResString(ids::ProgramTitle), MessageIcon::Question);
        if (a == Answer::Cancel || (a == Answer::Yes && !mnuSave_Click()))
            return false;
    }
    dialog.InitDir = startFolder();
    dialog.Filter = kSavedItemsFilter;
    const std::optional<QString> name = ctx.ui.openFileName(dialog);
    if (!name)
        return false;
    dialog.FileName = *name;
    rememberFolderOf(*name);

    // Memory changes only when what was read is taken; a damaged file is asked about.
    const items::LoadResult loaded = items::OpenItemsFile(ctx.store, *name, w_.languageCodePage(), ctx.language, *this);
    if (!loaded.ok) {
        const QString title = ctx.language.GetResString(ids::ProgramTitle);
        if (loaded.noRecords)
            ctx.ui.message(items::fill(ctx.language, items::kNoRecordText, QDir::toNativeSeparators(loaded.file)), title,
                            MessageIcon::Exclamation);
        else if (!loaded.declined)
            ctx.ui.message(items::fileFailureText(ctx.language, ids::ItemsNotRead, loaded.file,
                                                  items::loadFailureCause(ctx.language, loaded))
                                + u'\n' + ctx.language.GetResString(ids::ItemsInMemoryUnchanged),
                            title, MessageIcon::Critical);
        return false;
    }
    w_.clipboardOptions().resetAgcOption(loaded.lastItemModel);
    w_.itemViews().mnuViewPanels_Click();
    // Memory now holds what the file holds.
    w_.setModified(false);
    return true;
}

bool FileMenus::askYesNo(const QString& text, const QString& title)
{
    return w_.context().ui.askYesNo(text, title, MessageIcon::Exclamation) == Answer::Yes;
}

bool FileMenus::mnuSaveIndividual_Click()
{
    MainContext& ctx = w_.context();
    CommonDialog& dialog = w_.commonDialog();
    const int n = w_.itemCommands().saveIndividualItem();
    items::ItemStore& store = ctx.store;
    if (n < 1 || n >= static_cast<int>(store.WorkItems.size()) || !store.WorkItems[static_cast<std::size_t>(n)].InUse) {
        ctx.ui.message(ctx.language.GetResString(ids::NoFileSelected), ctx.language.GetResString(ids::InfoTitle),
                        MessageIcon::Information);
        return false;
    }
    dialog.DialogTitle = ctx.language.GetResString(ids::SaveIndividualTitle);
    dialog.Filter = kSavedItemsFilter;
    dialog.Flags = kOverwritePrompt;
    dialog.InitDir = startFolder();
    // Cancel ends the command: no earlier file name is written over.
    const std::optional<QString> chosen = ctx.ui.saveFileName(dialog);
    if (!chosen)
        return false;
    const QString name = savedItemsFileName(*chosen);
    dialog.FileName = name;
    rememberFolderOf(name);
    const int kind = w_.itemViews().alogsShown() ? items::ALogKind : items::PanelKind;
    const items::SaveResult saved = items::SaveSingleItem(store, n, kind, name, w_.languageCodePage());
    if (!saved.ok) {
        ctx.ui.message(items::fileFailureText(ctx.language, ids::ItemNotSaved, saved.file,
                                              items::writeFailureCause(ctx.language, saved)),
                        ctx.language.GetResString(ids::ProgramTitle), MessageIcon::Critical);
        return false;
    }
    return true;
}

bool FileMenus::mnuSave_Click()
{
    MainContext& ctx = w_.context();
    CommonDialog& dialog = w_.commonDialog();
    dialog.Flags = kOverwritePrompt;
    // The file is always a saved-items file, so only that type is offered.
    dialog.Filter = kSavedItemsFilter;
    dialog.InitDir = startFolder();
    const std::optional<QString> name = ctx.ui.saveFileName(dialog);
    if (!name)
        return false;
    const QString file = savedItemsFileName(*name);
    dialog.FileName = file;
    rememberFolderOf(file);
    const items::SaveResult saved = items::SaveItemsFile(ctx.store, file, w_.languageCodePage());
    if (!saved.ok) {
        // Nothing is reported as saved that was not: the changes stay marked.
        ctx.ui.message(items::fileFailureText(ctx.language, ids::ItemsNotSaved, saved.file,
                                              items::writeFailureCause(ctx.language, saved)),
                        ctx.language.GetResString(ids::ProgramTitle), MessageIcon::Critical);
        return false;
    }
    w_.setCaptionBase(ctx.language.GetResString(ids::ProgramTitle));
    w_.setModified(false);
    return true;
}

} // namespace tovu::mainwindow
