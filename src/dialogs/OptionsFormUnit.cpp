// SPDX-License-Identifier: MIT
#include "dialogs/OptionsFormUnit.h"
#include "dialogs/DialogFrame.h"

#include "settings/DesktopEntry.h"

#include "dialogs/Dialogs.h"
#include "dialogs/HelpDlgUnit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/OptionsHost.h"
#include "dialogs/OptionsRules.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilWidgets.h"
#include "settings/FileAssociations.h"
#include "settings/RecentFolders.h"
#include "settings/RegistryUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Rows of the general check list.
enum GeneralRow : int {
    // The values are row indices of cblGeneral_; GeneralCaptions must list its captions in the
    // same order.
    AnimateGifRow,
    AutoFitPromptRow, // the four prompt flags follow in this order
    CloseFolderPromptRow,
    FullScreenPromptRow,
    SlideShowPromptRow,
    AutoSaveRow,
    HideFolderTabRow,
    DeletePromptRow, // the delete question, after the rows of the older switches
};

// One caption per GeneralRow, by index.
const char* const GeneralCaptions[] = {
    "Enable Gif Animation",
    "Show Auto-fit Prompt",
    "Show Close Folder Prompt",
    "Show Full Screen Prompt",
    "Show Slide Show Exit Prompt",
    "Auto-Save Large Rotated Images",
    "Hide Folder Tab for Single Folder",
    "Show Delete Prompt",
};

// The settings of the four prompt rows, written in this order.
const char* const PromptFlags[] = {RegNames::ShowAutoFitPrompt, RegNames::ShowCloseFolderPrompt,
                                   RegNames::ShowFullScreenPrompt, RegNames::ShowSlideShowPrompt};

// The caption shown in the check list and the extension handed to the association functions.
struct FileTypeRow {
    const char* caption;
    const char* extension;
};
// Sized by FileTypeCount; a row index serves the check list, Extension() and
// initialFileTypeStates_ alike.
const FileTypeRow FileTypeRows[TOptionsForm::FileTypeCount] = {
    {"JPEG Image (.jpg)", ".jpg"},
    {"JPEG Image (.jpeg)", ".jpeg"},
    {"Bitmap (.bmp)", ".bmp"},
    {"Windows Icon (.ico)", ".ico"},
    {"PNG Image (.png)", ".png"},
    {"Windows Metafile Image (.wmf)", ".wmf"},
    {"Enhanced Metafile Image (.emf)", ".emf"},
    {"GIF Image (.gif)", ".gif"},
    {"PCX Image (.pcx)", ".pcx"},
};

// row must lie in 0..FileTypeCount-1; it is not checked.
QString Extension(int row) {
    return QString::fromLatin1(FileTypeRows[row].extension);
}

// The items are enabled and checkable but not selectable, so a click only toggles the box.
QListWidget* MakeCheckList(QWidget* parent, const char* name, const QStringList& captions) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const QString& caption : captions) {
        auto* item = new QListWidgetItem(caption, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// item(row) must exist; there is no check for a row past the end.
bool IsChecked(const QListWidget* list, int row) {
    return list->item(row)->checkState() == Qt::Checked;
}

void SetChecked(QListWidget* list, int row, bool on) {
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Editable so any value can be typed; NoInsert keeps typed values out of the item list.
QComboBox* MakeTypableList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Runs one user action; an error is shown in a standard error box. False when one was raised.
bool RunGuarded(QWidget* owner, const std::function<void()>& action) {
    // Only AppError and std::exception are caught; anything else propagates to the caller.
    try {
        action();
        return true;
    } catch (const AppError& error) {
        ShowStandardErrorBox(error.Message(), owner);
    } catch (const std::exception& error) {
        // what() is converted from the local 8-bit encoding.
        ShowStandardErrorBox(QString::fromLocal8Bit(error.what()), owner);
    }
    return false;
}

// Gap in pixels around the tab widget and at the left of the buttons.
constexpr int Margin = 4;

} // namespace

// ShowModal(page) uses the page value as the tab index, so the tabs must be added in the order of
// OptionsPage.
TOptionsForm::TOptionsForm(OptionsHost& host, QWidget* parent) : TModalDialog(parent), host_(host) {
    setObjectName(QStringLiteral("OptionsForm"));
    UseDialogFrame(this);
    setWindowTitle(QStringLiteral("Options"));
    optionsPageControl_ = new QTabWidget(this);
    optionsPageControl_->setObjectName(QStringLiteral("OptionsPageControl"));
    optionsPageControl_->addTab(CreateGeneralTab(), QStringLiteral("General"));
    optionsPageControl_->addTab(CreateSlideShowTab(), QStringLiteral("Slide Show"));
    optionsPageControl_->addTab(CreateRecentFoldersTab(), QStringLiteral("Recent Folders"));
    optionsPageControl_->addTab(CreateFileTypesTab(), QStringLiteral("File Types"));

    // Position 0,0 is provisional: LayOutWindow moves the buttons, and only the size counts here.
    auto* okay = MakeDialogButton(this, QStringLiteral("OK"), QRect(0, 0, 72, 25), "SBtnOkay");
    sbtnApply_ = MakeDialogButton(this, QStringLiteral("Apply"), QRect(0, 0, 72, 25), "SBtnApply");
    auto* cancel =
        MakeDialogButton(this, QStringLiteral("Close"), QRect(0, 0, 72, 25), "SBtnCancel");
    connect(okay, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(sbtnApply_, &QPushButton::clicked, this, &TOptionsForm::SBtnApplyClick);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Widened before layout, since LayOutWindow reads each button's width.
    WidenButtonsForDpi(this);
    LayOutWindow({okay, sbtnApply_, cancel});
}

void TOptionsForm::LayOutWindow(const QList<QPushButton*>& buttons) {
    // The design size of 290 x 200, grown where the font needs more: every tab title and every
    // check-list row visible.
    for (QListWidget* list : {cblGeneral_, cblFileTypes_})
        list->setMinimumHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth());
    // The largest of 282, the pages' minimum width and the tab bar width plus 8; for example, a
    // 300-pixel tab bar gives 308.
    const int pagesWidth = std::max({282, optionsPageControl_->minimumSizeHint().width(),
                                     optionsPageControl_->tabBar()->sizeHint().width() + 8});
    // The wrapped label takes the lines it needs at that width (page frame and margins aside).
    auto* wrapped = findChild<QLabel*>(QStringLiteral("LblFileTypes"));
    // LayOutWindow finds the label by its object name, so LblFileTypes must stay as set in
    // CreateFileTypesTab.
    wrapped->setMinimumHeight(wrapped->heightForWidth(pagesWidth - 24));
    // At least 158 pixels high, more when a tab's content needs it.
    const int pagesHeight = std::max(158, optionsPageControl_->minimumSizeHint().height());
    optionsPageControl_->setGeometry(Margin, Margin, pagesWidth, pagesHeight);
    // Possible because the width already fits the whole tab bar.
    optionsPageControl_->setUsesScrollButtons(false);

    const int buttonTop = Margin + pagesHeight + 7;
    int right = Margin + pagesWidth;
    // Placed right to left with 6-pixel gaps: with 282-pixel pages and 72-pixel buttons, Close
    // lands at x 214, Apply at 136 and OK at 58.
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        QPushButton* button = buttons[i];
        right -= button->width();
        button->move(right, buttonTop);
        right -= 6;
    }
    // The window height adds 6 pixels below the buttons.
    setFixedSize(pagesWidth + 2 * Margin, buttonTop + buttons.first()->height() + 6);
}

QWidget* TOptionsForm::CreateGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("GeneralTab"));
    QStringList captions;
    for (const char* caption : GeneralCaptions)
        captions.append(QString::fromLatin1(caption));
    cblGeneral_ = MakeCheckList(tab, "CBLGeneral", captions);
    // Every check change enables Apply; the changes made while filling are undone by FillControls,
    // which disables Apply last.
    connect(cblGeneral_, &QListWidget::itemChanged, this, &TOptionsForm::EnableApply);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(MakeLabel(tab, "General Options:"));
    layout->addWidget(cblGeneral_);
    return tab;
}

QWidget* TOptionsForm::CreateSlideShowTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("SlideShowTab"));
    QStringList minutes;
    // Minutes 0 to 10 are offered, but any text can be typed.
    for (int m = 0; m <= 10; ++m)
        minutes.append(QString::number(m));
    cmbMinutes_ = MakeTypableList(tab, "CmbMinutes", minutes);
    cmbSeconds_ = MakeTypableList(tab, "CmbSeconds",
                                  {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                   QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                                   QStringLiteral("30"), QStringLiteral("45")});
    cbStartFromBeg_ = new QCheckBox(QStringLiteral("Always Start Slide Show At First Image"), tab);
    cbStartFromBeg_->setObjectName(QStringLiteral("CBStartFromBeg"));
    cbPlayInReverse_ = new QCheckBox(QStringLiteral("Play Slide Show in Reverse Order"), tab);
    cbPlayInReverse_->setObjectName(QStringLiteral("CBPlayInReverse"));
    // setCurrentText in FillControls fires these too, which is why FillControls disables Apply at
    // its end.
    for (QComboBox* box : {cmbMinutes_, cmbSeconds_})
        connect(box, &QComboBox::editTextChanged, this, &TOptionsForm::EnableApply);
    for (QCheckBox* box : {cbStartFromBeg_, cbPlayInReverse_})
        connect(box, &QCheckBox::toggled, this, &TOptionsForm::EnableApply);

    auto* layout = new QGridLayout(tab);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(MakeLabel(tab, "Pause Between Slides:"), 0, 0, 1, 4);
    layout->addWidget(cmbMinutes_, 1, 0);
    layout->addWidget(MakeLabel(tab, "Minutes"), 1, 1);
    layout->addWidget(cmbSeconds_, 1, 2);
    layout->addWidget(MakeLabel(tab, "Seconds"), 1, 3);
    layout->addWidget(cbStartFromBeg_, 2, 0, 1, 4);
    layout->addWidget(cbPlayInReverse_, 3, 0, 1, 4);
    layout->setRowStretch(4, 1);
    return tab;
}

QWidget* TOptionsForm::CreateRecentFoldersTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("RecentFoldersTab"));
    seMRUSize_ = new QSpinBox(tab);
    seMRUSize_->setObjectName(QStringLiteral("SEMRUSize"));
    // From 0 up to 30 folders.
    seMRUSize_->setRange(0, 30);
    sbtnClearMRU_ =
        MakeDialogButton(tab, QStringLiteral("Clear Recent Folder List"), QRect(), "SBtnClearMRU");
    connect(seMRUSize_, &QSpinBox::valueChanged, this, &TOptionsForm::EnableApply);
    // Clearing acts at once, without Apply.
    connect(sbtnClearMRU_, &QPushButton::clicked, this, &TOptionsForm::SBtnClearMRUClick);

    auto* layout = new QGridLayout(tab);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(MakeLabel(tab, "Max Size of Recent List:"), 0, 0, 1, 3);
    layout->addWidget(seMRUSize_, 1, 0);
    layout->addWidget(MakeLabel(tab, "Folders"), 1, 1);
    layout->addWidget(sbtnClearMRU_, 2, 0, 1, 3, Qt::AlignLeft);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(3, 1);
    return tab;
}

QWidget* TOptionsForm::CreateFileTypesTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("FileTypesTab"));
    QStringList captions;
    for (const FileTypeRow& row : FileTypeRows)
        captions.append(QString::fromLatin1(row.caption));
    cblFileTypes_ = MakeCheckList(tab, "CBLFileTypes", captions);
    connect(cblFileTypes_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Partner rows are synced before Apply is enabled; SyncSharedFileTypes blocks signals, so
        // the partners do not re-enter this lambda.
        SyncSharedFileTypes(cblFileTypes_->row(item));
        EnableApply();
    });
    QLabel* label =
        MakeLabel(tab, "Orvo Image Browser is the Default Handler for the following File Types:");
    label->setObjectName(QStringLiteral("LblFileTypes"));
    label->setWordWrap(true);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(cblFileTypes_);
    return tab;
}

int TOptionsForm::ShowModal() {
    return exec();
}

int TOptionsForm::ShowModal(OptionsPage page) {
    // The page value becomes the tab index directly.
    optionsPageControl_->setCurrentIndex(static_cast<int>(page));
    return exec();
}

void TOptionsForm::showEvent(QShowEvent* event) {
    // Every showing starts from the live state; a window-system show (restoring) does not.
    if (!event->spontaneous())
        FillControls();
    TModalDialog::showEvent(event);
}

void TOptionsForm::FillControls() {
    // The stored interval is split into the minute and second texts shown in the two boxes.
    const SlideShowPauseTexts pause = PauseTextsFromInterval(host_.SlideShowInterval());
    cmbMinutes_->setCurrentText(pause.minutes);
    cmbSeconds_->setCurrentText(pause.seconds);
    cbStartFromBeg_->setChecked(host_.StartAtBeginning());
    cbPlayInReverse_->setChecked(host_.PlayInReverse());

    SetChecked(cblGeneral_, AnimateGifRow, host_.AnimateGif());
    // Four rows, one per PromptFlags entry; a setting that is missing counts as switched on.
    for (int i = 0; i < 4; ++i)
        SetChecked(cblGeneral_, AutoFitPromptRow + i, ReadRegBool(PromptFlags[i], true));
    SetChecked(cblGeneral_, AutoSaveRow, host_.AutoSaveImages());
    SetChecked(cblGeneral_, HideFolderTabRow, host_.HideFolderTab());
    SetChecked(cblGeneral_, DeletePromptRow, ReadRegBool(RegNames::ShowDeletePrompt, true));

    const TRecentFolders* recent = host_.RecentFolders();
    // Without a recent folder list the default maximum is shown.
    seMRUSize_->setValue(recent ? recent->MaxItems() : TRecentFolders::DefaultMaxItems);

    {
        // Filling is not a change of the user's: no row pairing, no Apply.
        const QSignalBlocker quiet(cblFileTypes_);
        // IsDefaultHandler asks the system for each extension at every show.
        for (int row = 0; row < FileTypeCount; ++row)
            SetChecked(cblFileTypes_, row, IsDefaultHandler(Extension(row)));
    }
    // The baseline for ApplyFileTypes: only rows that differ from it are written.
    RememberFileTypeStates();

    // Done last, so the change signals fired while filling leave Apply disabled.
    sbtnApply_->setEnabled(false);
}

// False when an error was shown; done then keeps the dialog open.
bool TOptionsForm::ApplyOptions() {
    return RunGuarded(this, [this] {
        // The host is told only when SetRecentFolderLimit returns true.
        if (TRecentFolders* recent = host_.RecentFolders();
            recent && SetRecentFolderLimit(*recent, seMRUSize_->value()))
            host_.RecentFoldersChanged();
        ApplyFileTypes();
        // A refused pause leaves the two steps above done.
        ApplyGeneralAndSlideShow(
            IntervalFromPauseTexts(cmbMinutes_->currentText(), cmbSeconds_->currentText()));
        // Reached only when the pause was accepted, so a refused pause leaves the prompt flags
        // unwritten as well.
        WritePromptFlags();
    });
}

void TOptionsForm::SyncSharedFileTypes(int changedRow) {
    // Extensions of one desktop file type (.jpg and .jpeg) have one default opener: their rows
    // tick and untick together.
    const QStringList changedTypes = MimeTypesForExtension(Extension(changedRow));
    const bool checked = IsChecked(cblFileTypes_, changedRow);
    // Blocked so the partner rows neither re-enter the lambda nor enable Apply themselves.
    const QSignalBlocker quiet(cblFileTypes_);
    for (int row = 0; row < FileTypeCount; ++row) {
        if (row == changedRow)
            continue;
        const QStringList types = MimeTypesForExtension(Extension(row));
        if (std::any_of(types.begin(), types.end(),
                        [&](const QString& type) { return changedTypes.contains(type); }))
            SetChecked(cblFileTypes_, row, checked);
    }
}

void TOptionsForm::ApplyFileTypes() {
    QStringList doneTypes; // a desktop type shared by two rows is set or cleared once
    for (int row = 0; row < FileTypeCount; ++row) {
        const bool checked = IsChecked(cblFileTypes_, row);
        // Rows unchanged since the last fill or successful Apply are skipped.
        if (checked == initialFileTypeStates_[row])
            continue;
        const QStringList types = MimeTypesForExtension(Extension(row));
        // A partner row has already set or cleared this type.
        if (std::any_of(types.begin(), types.end(),
                        [&](const QString& type) { return doneTypes.contains(type); }))
            continue;
        // Recorded before the call, so a failed row still counts as done for its partners.
        doneTypes += types;
        if (!checked) {
            // Removal reports no failure here.
            RemoveAsDefaultHandler(Extension(row));
            continue;
        }
        bool set = false;
        try {
            // An exception counts the same as a false result.
            set = SetAsDefaultHandler(Extension(row));
        } catch (const std::exception&) {
            // A desktop file that cannot be written is the same failure to the user.
        }
        if (!set) {
            // After the help dialog, the row and its partners are unticked; a later successful
            // Apply takes the unticked state as its baseline.
            HelpDlg().PrepareDefaultHandlerError(Extension(row));
            HelpDlg().ShowModal();
            {
                const QSignalBlocker quiet(cblFileTypes_);
                // Blocked so the lambda does not run; the partners are synced explicitly just
                // below.
                SetChecked(cblFileTypes_, row, false);
            }
            SyncSharedFileTypes(row);
        }
    }
}

void TOptionsForm::ApplyGeneralAndSlideShow(int interval) {
    host_.SetSlideShowInterval(interval);
    host_.SetStartAtBeginning(cbStartFromBeg_->isChecked());
    host_.SetPlayInReverse(cbPlayInReverse_->isChecked());
    host_.SetAnimateGif(IsChecked(cblGeneral_, AnimateGifRow));
    host_.SetAutoSaveImages(IsChecked(cblGeneral_, AutoSaveRow));
    const bool hideFolderTab = IsChecked(cblGeneral_, HideFolderTabRow);
    // The setter is called only when the value really changes.
    if (hideFolderTab != host_.HideFolderTab())
        host_.SetHideFolderTab(hideFolderTab);
}

void TOptionsForm::WritePromptFlags() {
    for (int i = 0; i < 4; ++i)
        WriteRegString(PromptFlags[i], BoolToRegText(IsChecked(cblGeneral_, AutoFitPromptRow + i)));
    WriteRegString(RegNames::ShowDeletePrompt,
                   BoolToRegText(IsChecked(cblGeneral_, DeletePromptRow)));
}

void TOptionsForm::done(int result) {
    // OK applies first and stays open on failure; Close shuts without applying, though earlier
    // Apply writes remain.
    if (result == mrOk && !ApplyOptions())
        return;
    TModalDialog::done(result);
}

void TOptionsForm::SBtnApplyClick() {
    const bool applied = ApplyOptions();
    // After a failure Apply stays enabled so the user can try again.
    sbtnApply_->setEnabled(!applied);
    if (applied)
        RememberFileTypeStates();
}

void TOptionsForm::SBtnClearMRUClick() {
    // The list is cleared and the host notified at once, even when there is no list.
    RunGuarded(this, [this] {
        if (TRecentFolders* recent = host_.RecentFolders())
            recent->Clear();
        host_.RecentFoldersChanged();
    });
}

void TOptionsForm::RememberFileTypeStates() {
    // Copies the current ticks as the state ApplyFileTypes compares against.
    for (int row = 0; row < FileTypeCount; ++row)
        initialFileTypeStates_[row] = IsChecked(cblFileTypes_, row);
}

void TOptionsForm::EnableApply() {
    // Connected to every control's change signal.
    sbtnApply_->setEnabled(true);
}
