// SPDX-License-Identifier: MIT
#include "email/EmailOptimizer.h"

#include "email/EmailSizing.h"
#include "email/EmailTexts.h"
#include "imaging/AppError.h"
#include "imaging/Bitmap.h"
#include "imaging/PictureUtilUnit.h"
#include "platform/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// The size of a file that can be opened for reading.
qint64 ReadableFileSize(const QString& path) {
    // The file is opened rather than only looked up, so an unreadable file fails here with the
    // system's reason before anything is loaded; Run turns this error into a result line.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    return file.size();
}

// `name`, or "base (2).ext", "base (3).ext" ... when a copy of that name was already written in
// this run: each attachment must stay a file of its own.
QString FreeCopyName(const QString& name, const QSet<QString>& taken) {
    // With taken = {"a.jpg"}, the name "a.jpg" becomes "a (2).jpg"; if "a (2).jpg" is taken as
    // well, it becomes "a (3).jpg".
    if (!taken.contains(name))
        return name;
    const QString extension = ExtractExtension(name);
    const QString base = name.left(name.size() - extension.size());
    for (int n = 2;; ++n) {
        // The ending is copied from name itself with right(), so it keeps the spelling it has in
        // the name.
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) +
                                  QLatin1Char(')') + name.right(extension.size());
        if (!taken.contains(candidate))
            return candidate;
    }
}

// The options, the progress callback and the copy folder belong to one run. The options and
// callback are held by reference, so the optimizer must not outlive them, and OptimizeEmailFiles
// keeps it inside its own call. picture_ and work_ are reused for each file, while copyNames_,
// subject_ and result_ build up across the list.
class Optimizer {
public:
    Optimizer(const EmailOptimizeOptions& options, const QString& copyFolder,
              const std::function<void(int)>& progress)
        : options_(options), copyFolder_(copyFolder), progress_(progress) {}

    void Run(const QStringList& paths) {
        // Each file is handled on its own: an error becomes a line in the result, and the loop
        // goes on with the next file.
        for (int i = 0; i < paths.size(); ++i) {
            const QString& path = paths.at(i);
            QString name = QFileInfo(path).fileName();
            try {
                AddFile(i, path, name);
            } catch (const AppError& error) {
                // AddFile may already have changed name to its ".jpg" form, so the error line
                // shows that name.
                Fail(name, error.Message());
            } catch (const std::exception& error) {
                Fail(name, QString::fromLocal8Bit(error.what()));
            }
        }
        // The subject is built once all files are done, from the names of the files that succeeded
        // and the number of attachments.
        result_.subject = subject_.Text(static_cast<int>(result_.attachments.size()));
    }

    EmailOptimizeResult Result() const { return result_; }

private:
    void Progress(int value) {
        if (progress_)
            progress_(value);
    }

    // `name` may become the name of the copy; a failure's line then shows that name.
    void AddFile(int index, const QString& path, QString& name) {
        const QString extension = ExtractExtension(path);
        const bool isBitmap = extension == QStringLiteral(".bmp");
        // Bitmaps and the read-only photo kinds (which many recipients cannot open) become JPEGs.
        const bool toJpeg = isBitmap || IsReadOnlyPhotoFormat(path);
        const qint64 size = ReadableFileSize(path);
        // Icons, the "don't resize" option and files already within the limit are attached as they
        // are, without being loaded.
        if (extension == QStringLiteral(".ico") || options_.dontResize ||
            size <= options_.sizeLimit) {
            Unchanged(index, path, name);
            return;
        }
        picture_.LoadFromFile(path);
        // Each file takes three progress steps, 3i+1 to 3i+3. For example, the file at index 1
        // reports 4 after loading, 5 after scaling and 6 when it is done.
        Progress(3 * index + 1);
        const QString shownName = isBitmap ? WithExtension(name, QStringLiteral(".bmp")) : name;
        if (toJpeg)
            name = WithExtension(name, QStringLiteral(".jpg"));
        double factor = EmailScaleFactor(isBitmap, options_.sizeLimit, size);
        // A compressed photo is converted at most at its own size.
        if (toJpeg)
            factor = std::min(factor, 1.0);
        // A file that needs no format change and would not shrink goes unchanged. A file that
        // becomes a JPEG carries on even at a factor of 1, because its format still changes.
        if (factor >= 1.0 && !toJpeg) {
            Unchanged(index, path, name);
            return;
        }
        const int percent = EmailScalePercent(factor);
        const QSize loaded(picture_.Width(), picture_.Height());
        const QSize scaled = EmailScaledSize(loaded, percent);
        StretchIntoBitmap(*picture_.Graphic(), scaled.width(), scaled.height(), work_);
        Progress(3 * index + 2);

        // Only the copy's file name is made unique; name stays as it is for the subject and the
        // result line.
        const QString copyName = FreeCopyName(name, copyNames_);
        const QString out = JoinPath(copyFolder_, copyName);
        SavePictureAs(work_, out);
        // A working copy for the mail program only: the user's alone.
        MakeFileOwnerOnly(out);
        // The name is reserved only after the save has worked, so a file that fails to save leaves
        // the name free for a later file.
        copyNames_.insert(copyName);
        result_.attachments.append(out);

        const QSize made(work_.Width(), work_.Height());
        if (options_.showResults) {
            // A converted file's line shows shownName, the name from before conversion; a file
            // that was only resized shows name.
            if (toJpeg && percent == 100)
                result_.resultLines.append(ConvertedLine(shownName));
            else if (toJpeg)
                result_.resultLines.append(ConvertedAndResizedLine(
                    shownName, loaded.width(), loaded.height(), made.width(), made.height()));
            else
                result_.resultLines.append(ResizedLine(name, loaded.width(), loaded.height(),
                                                       made.width(), made.height()));
        }
        Done(index, name);
    }

    void Unchanged(int index, const QString& path, const QString& name) {
        // The original path is attached, not a copy.
        result_.attachments.append(path);
        if (options_.showResults)
            result_.resultLines.append(UnchangedLine(name));
        Done(index, name);
    }

    void Done(int index, const QString& name) {
        // Only files that succeeded get here. A failed file adds no name to the subject and skips
        // its last progress step.
        subject_.AddName(name);
        Progress(3 * index + 3);
    }

    void Fail(const QString& name, const QString& message) {
        result_.resultLines.append(ErrorLine(name, message));
        // hadError lets the caller show the lines even when the results were not asked for.
        result_.hadError = true;
    }

    const EmailOptimizeOptions& options_;
    const QString copyFolder_;
    const std::function<void(int)>& progress_;
    TPicture picture_;
    TBitmap work_;
    QSet<QString> copyNames_;
    TEmailSubject subject_;
    EmailOptimizeResult result_;
};

} // namespace

// Runs the whole list before returning, and calls progress on the calling thread between steps.
EmailOptimizeResult OptimizeEmailFiles(const QStringList& paths,
                                       const EmailOptimizeOptions& options,
                                       const QString& copyFolder,
                                       const std::function<void(int)>& progress) {
    Optimizer optimizer(options, copyFolder, progress);
    optimizer.Run(paths);
    return optimizer.Result();
}
