// SPDX-License-Identifier: MIT
#include "email/EmailSizeFormUnit.h"
#include "dialogs/DialogFrame.h"

#include "dialogs/Dialogs.h"
#include "dialogs/HelpDlgUnit.h"
#include "email/EmailHost.h"
#include "email/EmailOptimizer.h"
#include "email/EmailSizing.h"
#include "email/EmailTexts.h"
#include "email/MailSender.h"
#include "imaging/AppError.h"
#include "imaging/GenUtilUnit.h"
#include "imaging/GenUtilWidgets.h"
#include "imaging/PictureUtilUnit.h"
#include "platform/MailHandoff.h"
#include "settings/RegistryUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// The hourglass everywhere while files are shrunk, and the normal pointer back afterwards,
// also when something fails.
class BusyScope {
public:
    // The destructor also runs when optimizing throws, so the busy state and the cursor are always
    // restored, one restore for each set.
    explicit BusyScope(EmailHost& host) : host_(host) {
        host_.SetBusy(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope() {
        QApplication::restoreOverrideCursor();
        host_.SetBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    EmailHost& host_;
};

QString ErrorText(const std::exception& error) {
    // An AppError gives its own message; any other exception gives what() decoded as local 8-bit
    // text.
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->Message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

TEmailSizeDlg::TEmailSizeDlg(EmailHost* host, QWidget* parent) : QDialog(parent), host_(host) {
    // With no host given, the dialog makes an EmailHost and owns it through ownHost_; host_ points
    // to whichever host is in use.
    if (!host_) {
        ownHost_ = std::make_unique<EmailHost>();
        host_ = ownHost_.get();
    }
    setObjectName(QStringLiteral("EmailSizeDlg"));
    UseDialogFrame(this);
    setWindowTitle(EmailWizardDesignCaption());
    setModal(false);
    BuildControls();
    WidenButtonsForDpi(this);

    mail_ = new TMailSender(this, this);
    mail_->ErrorMessage = MailErrorMessage();
    mail_->TextToSend.append(EmailFooterLines());
    connect(mail_, &TMailSender::MailSent, this, &TEmailSizeDlg::MailSent);

    connect(cbDontResize_, &QCheckBox::toggled, this, &TEmailSizeDlg::UpdateEmailOptions);
    connect(sbtnShowFiles_, &QPushButton::clicked, this, [this] { SetFilesShown(!FilesShown()); });
    // "Add More Files" only closes, leaving the list as it is, so EmailSelection can add more
    // files later. Cancel empties the list first.
    connect(sbtnMoreFiles_, &QPushButton::clicked, this, &QWidget::close);
    connect(sbtnCancel_, &QPushButton::clicked, this, [this] {
        ClearEmailFiles();
        close();
    });
    connect(sbtnContinue_, &QPushButton::clicked, this, &TEmailSizeDlg::OptimizeAndSend);
    connect(sbtnClearList_, &QPushButton::clicked, this, &TEmailSizeDlg::ClearEmailFiles);
    connect(sbtnClearSelection_, &QPushButton::clicked, this,
            &TEmailSizeDlg::RemoveSelectedEmailFiles);
    // A click or a key that moves the current row.
    connect(fileListBox_, &QListWidget::itemSelectionChanged, this, &TEmailSizeDlg::RefreshPreview);
    // Lets eventFilter catch the Delete key in the list.
    fileListBox_->installEventFilter(this);

    // Settings are read before UpdateEmailOptions, so the enabled state follows the stored "don't
    // resize" choice.
    ReadSettings();
    UpdateEmailOptions();
    SetFilesShown(false);
    UpdateButtons();
    UpdateEmailCaption();
}

TEmailSizeDlg::~TEmailSizeDlg() {
    // Settings are written only when the dialog is destroyed.
    WriteSettings();
}

void TEmailSizeDlg::ReadSettings() {
    // Medium is used when nothing is stored. A stored number that matches no button leaves no
    // choice checked.
    SetSpeedIndex(ReadRegInteger(RegNames::InetSpeed, int(EmailSpeed::Medium)));
    cbShowResults_->setChecked(ReadRegBool(RegNames::ShowOptResults, false));
    cbDontResize_->setChecked(ReadRegBool(RegNames::DontOptimize, false));
}

void TEmailSizeDlg::WriteSettings() {
    try {
        WriteRegString(RegNames::InetSpeed, QString::number(SpeedIndex()));
        WriteRegString(RegNames::ShowOptResults, BoolToRegText(cbShowResults_->isChecked()));
        WriteRegString(RegNames::DontOptimize, BoolToRegText(cbDontResize_->isChecked()));
    } catch (const std::exception&) {
        // The program is ending; the values not yet written keep their stored texts.
    }
}

int TEmailSizeDlg::SpeedIndex() const {
    // QButtonGroup::checkedId gives -1 when no choice is checked, and SizeLimit passes that on as
    // it is.
    return speedGroup_->checkedId();
}

void TEmailSizeDlg::SetSpeedIndex(int index) {
    if (QAbstractButton* item = speedGroup_->button(index)) {
        item->setChecked(true);
        return;
    }
    // No choice: an exclusive group only lets go of its checked button when it is not exclusive.
    speedGroup_->setExclusive(false);
    for (QAbstractButton* item : speedGroup_->buttons())
        item->setChecked(false);
    speedGroup_->setExclusive(true);
}

qint64 TEmailSizeDlg::SizeLimit() const {
    return EmailSizeLimit(SpeedIndex());
}

QRadioButton* TEmailSizeDlg::SpeedButton(int index) const {
    return qobject_cast<QRadioButton*>(speedGroup_->button(index));
}

bool TEmailSizeDlg::IsSending() const {
    return mail_->IsSending();
}

void TEmailSizeDlg::EmailSelection() {
    // During a slide show nothing happens, and the wizard is not shown.
    if (host_->SlideShowRunning())
        return;
    const QString folder = host_->CurrentFolderPath();
    const QStringList names = host_->CurrentSelection();
    // The wizard opens even with no selection, showing the list it already has.
    if (!folder.isEmpty() && !names.isEmpty())
        AddEmailFiles(folder, names);
    ShowWizard();
}

void TEmailSizeDlg::ShowWizard() {
    show();
    raise();
    activateWindow();
}

void TEmailSizeDlg::AddEmailFiles(const QString& folder, const QStringList& names) {
    {
        const QSignalBlocker blocker(fileListBox_);
        // Signals are blocked so that adding items causes no preview per item; the list shows
        // whatever files_.Add returns.
        fileListBox_->addItems(files_.Add(folder, names));
    }
    UpdateButtons();
    // The first row is selected only when nothing is selected yet, so adding keeps the user's
    // current row.
    if (fileListBox_->selectedItems().isEmpty() && !files_.IsEmpty()) {
        SelectFirstRow();
        RefreshPreview();
    }
    UpdateEmailCaption();
}

void TEmailSizeDlg::ClearEmailFiles() {
    {
        const QSignalBlocker blocker(fileListBox_);
        files_.Clear();
        fileListBox_->clear();
    }
    UpdateButtons();
    ClearEmailPreview();
    UpdateEmailCaption();
}

void TEmailSizeDlg::RemoveSelectedEmailFiles() {
    QList<int> rows;
    for (const QModelIndex& index : fileListBox_->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    {
        const QSignalBlocker blocker(fileListBox_);
        // Rows are removed from the highest down, so each takeItem leaves the lower row numbers
        // pointing at the same items. For example, with rows 1 and 3, row 3 goes first.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : rows)
            delete fileListBox_->takeItem(row);
        files_.RemoveRows(rows);
    }
    UpdateButtons();
    if (files_.IsEmpty()) {
        ClearEmailPreview();
    } else {
        // After a removal the first row is selected, whatever row was current before.
        SelectFirstRow();
        RefreshPreview();
    }
    UpdateEmailCaption();
}

void TEmailSizeDlg::UpdateEmailCaption() {
    setWindowTitle(EmailWizardCaption(files_.Names()));
}

void TEmailSizeDlg::UpdateEmailOptions() {
    const bool resize = !cbDontResize_->isChecked();
    rgSpeed_->setEnabled(resize);
    cbShowResults_->setEnabled(resize);
}

void TEmailSizeDlg::ClearEmailPreview() {
    // Clearing previewFile_ makes the next UpdateEmailPreview load the file again.
    previewBitmap_.SetSize(0, 0);
    imagePreview_->clear();
    lblDimensions_->clear();
    lblSize_->clear();
    previewFile_.clear();
}

void TEmailSizeDlg::UpdateEmailPreview() {
    const int row = fileListBox_->currentRow();
    if (fileListBox_->selectedItems().isEmpty() || row < 0 || row >= files_.Count()) {
        ClearEmailPreview();
        return;
    }
    const QString path = files_.Paths().at(row);
    // The same file is not loaded twice in a row.
    if (path == previewFile_)
        return;
    previewFile_ = path;
    QString dimensions;
    try {
        LoadFittedPreview(path, ScaleForDpi(62), ScaleForDpi(58), &previewBitmap_, dimensions,
                          true);
    } catch (...) {
        // No stale picture or texts of the previous file; trying the row again retries.
        ClearEmailPreview();
        throw;
    }
    imagePreview_->setPixmap(QPixmap::fromImage(previewBitmap_.Image()));
    const QString extension = ExtractExtension(path);
    if (extension == QStringLiteral(".jpeg") || extension == QStringLiteral(".jpg"))
        dimensions += QStringLiteral(" (Approx.)");
    lblDimensions_->setText(dimensions);
    lblSize_->setText(EmailFileSizeText(QFileInfo(path).size()));
    // The labels sit 6 past the loaded picture's own width, so a narrow picture brings them
    // closer.
    const int left = previewBitmap_.Width() + imagePreview_->x() + 6;
    lblDimensions_->move(left, lblDimensions_->y());
    lblSize_->move(left, lblSize_->y());
}

void TEmailSizeDlg::OptimizeAndSend() {
    // The Return key reaches here even while the send button is disabled, so the button's
    // conditions are checked again.
    if (files_.IsEmpty() || mail_->IsSending())
        return;
    QString copyFolder;
    try {
        copyFolder = MailFolderIn(TempFolder());
        // Old mail copies are removed before this run writes its own. If the folder cannot be
        // prepared, nothing is shrunk.
        RemoveOldMailFiles(copyFolder, QDateTime::currentDateTime());
    } catch (const std::exception& error) {
        ShowApplicationError(ErrorText(error));
        return;
    }
    const bool showResults = cbShowResults_->isChecked();
    const bool dontResize = cbDontResize_->isChecked();
    const EmailOptimizeOptions options{SizeLimit(), showResults, dontResize};
    try {
        EmailOptimizeResult run;
        // Three steps per file, which matches the 3i+1 to 3i+3 values that OptimizeEmailFiles
        // reports.
        resizeProgressBar_->setRange(0, 3 * files_.Count());
        {
            // Busy only while the files are optimized; the state ends before the results dialog
            // and before sending.
            const BusyScope busy(*host_);
            run = OptimizeEmailFiles(files_.Paths(), options, copyFolder, [this](int value) {
                resizeProgressBar_->setValue(value);
                resizeProgressBar_->repaint();
            });
        }
        // Results are shown when any file failed, or when they were asked for and resizing was on.
        // The second argument tells the dialog that they were not asked for.
        if (run.hadError || (showResults && !dontResize)) {
            HelpDlg().PrepareEmailResults(run.resultLines, !showResults);
            HelpDlg().ShowModal();
        }
        // The attachments are the originals and the copies in list order, without the files that
        // failed.
        mail_->FileNames = run.attachments;
        mail_->Subject = run.subject;
        mail_->SendMail();
    } catch (const std::exception& error) {
        ShowApplicationError(ErrorText(error));
    }
    // The bar is reset and the buttons updated whether or not an error was shown.
    resizeProgressBar_->setValue(0);
    UpdateButtons();
}

void TEmailSizeDlg::MailSent(bool success) {
    // The list is offered for clearing only after a successful send, with Yes as the default
    // answer.
    if (success && QMessageBox::question(this, QStringLiteral("Confirm"), ClearListQuestion(),
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) == QMessageBox::Yes)
        ClearEmailFiles();
    UpdateButtons();
    UpdateEmailCaption();
    if (isVisible()) {
        activateWindow();
        setFocus();
    }
    emit SendFinished(success);
}

void TEmailSizeDlg::UpdateButtons() {
    const bool empty = files_.IsEmpty();
    // Sending is enabled only when the list has files and no send is in progress.
    sbtnContinue_->setEnabled(!empty && !mail_->IsSending());
    sbtnCancel_->setText(CancelCaption(empty));
}

void TEmailSizeDlg::SelectFirstRow() {
    // Blocked so that selecting a row does not reach RefreshPreview through itemSelectionChanged;
    // callers refresh once themselves.
    const QSignalBlocker blocker(fileListBox_);
    fileListBox_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TEmailSizeDlg::RefreshPreview() {
    // Loading errors become a message here instead of leaving a signal handler; UpdateEmailPreview
    // has already cleared the preview before rethrowing.
    try {
        UpdateEmailPreview();
    } catch (const std::exception& error) {
        ShowApplicationError(ErrorText(error));
    }
}

void TEmailSizeDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Return and Enter start optimizing and sending, whatever button has the focus.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OptimizeAndSend();
        break;
    case Qt::Key_Escape:
        // Escape closes the dialog and keeps the list, the same as "Add More Files".
        close();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TEmailSizeDlg::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list removes the selected files; returning true stops the key from going any
    // further.
    if (watched == fileListBox_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelectedEmailFiles();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
