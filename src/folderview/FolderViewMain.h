// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QTabWidget;
class QWidget;
class TFileClipboard;
class TFolderModel;
class TFolderViewForm;

// What a folder view window needs of the main window around it: its place among the open
// folders and tabs, the viewer it feeds, the busy indication and the shared file clipboard.
// The main window implements it; the folder view knows the main window only through it.
class FolderViewMain {
public:
    virtual ~FolderViewMain() = default;

    // The window the folder views belong to (their parent while docked).
    virtual QWidget* MainWindowWidget() = 0;
    virtual bool ShuttingDown() const = 0;

    // --- the open folders and their tabs ---
    virtual const QList<TFolderViewForm*>& OpenFolders() const = 0;
    virtual TFolderViewForm* CurrentFolder() const = 0;
    virtual void SetCurrentFolder(TFolderViewForm* view) = 0;
    virtual QTabWidget* ThumbPageControl() const = 0;
    virtual void AddFolderTab(TFolderViewForm* view) = 0;
    virtual void RemoveFolderTab(TFolderViewForm* view) = 0;
    virtual void FitTabArea(TFolderViewForm* leaving = nullptr) = 0;
    virtual void FolderClosed(TFolderViewForm* view) = 0;
    virtual void ForgetFolder(TFolderViewForm* view) = 0;
    virtual bool FilmstripVisible() const = 0;
    virtual bool AdvancedViewsVisible() const = 0;

    // --- the viewer ---
    virtual const QString& CurrentImageName() const = 0;
    virtual const QString& CurrentImagePath() const = 0;
    virtual void SetCurrentImage(const QString& name, const QString& path) = 0;
    virtual void ShowImage(TFolderViewForm* view, const QString& name) = 0;
    virtual void ClearViewer() = 0;
    virtual void UpdateCaption() = 0;
    virtual void UpdateCommands() = 0;
    virtual bool ImageModified() const = 0;
    virtual bool PromptSaveModified() = 0;
    virtual bool SaveImageAs() = 0;
    virtual bool SlideShowActive() const = 0;
    virtual void StopSlideShow() = 0;

    // --- busy indication, progress and hints ---
    virtual void BeginBusy(bool showPanel) = 0;
    virtual void EndBusy() = 0;
    virtual void SetProgress(int value, int maximum) = 0;
    virtual void ShowLongHint(const QString& text) = 0;

    // --- the file commands ---
    virtual TFileClipboard& FileClipboard() = 0;
    virtual void CopyToFileClipboard(const TFolderModel& model, bool cut) = 0;
    virtual bool PasteFileClipboard(TFolderViewForm* target) = 0;
    virtual void EmailSelection() = 0;
};
