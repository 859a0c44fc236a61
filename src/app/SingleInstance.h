// SPDX-License-Identifier: MIT
#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running copy per user: the first copy holds a lock file in the user's runtime folder and
// listens on a local socket there; a second start sends its macro (one UTF-8 text) and ends.

// The user's private runtime folder: XDG_RUNTIME_DIR when it is a private folder of the user's
// (checked with lstat: a real folder owned by the user that no one else can write to), else a
// folder of the program's own under the system's temporary folder. When someone else holds the
// usual name there, a fresh folder with a random name is made, and its path is kept in the
// user's configuration folder (RememberedRuntimeFolderFile) where a second start finds it.
// Empty when no private folder can be had.
QString InstanceRuntimeFolder();
QString RememberedRuntimeFolderFile();
QString InstanceLockPath();   // .../OrvoImageBrowser2.lock
QString InstanceServerPath(); // .../Pixdeck2.PXD_Main

// Longest macro accepted: a path of the platform's maximal length.
constexpr qsizetype MaxMacroBytes = 4096;

// The macro a second copy sends for its command-line arguments (program name excluded): the
// last argument when it is "EXIT" or names an existing file (made absolute, since the running
// copy has another working folder), else the empty text.
QString MacroForArguments(const QStringList& arguments);

// Decodes a received message: valid UTF-8 of at most MaxMacroBytes without NUL bytes, else
// nothing.
std::optional<QString> DecodeMacro(const QByteArray& message);

// Sends the macro to the running copy, retrying for at most `timeoutMs` while it starts up.
// False when no copy answered.
bool SendMacroToRunningCopy(const QString& macro, int timeoutMs = 2000);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,  // holds the lock; answers hand-offs once listening
        Second, // another live copy holds the lock: hand over and end
        Alone,  // no private runtime folder or lock could be had: runs without the hand-off
    };
    // Takes the per-user lock. A lock left by a crashed copy is taken over.
    Role Claim();
    // Claim() == Role::First.
    bool TryBecomeFirst() { return Claim() == Role::First; }
    // Starts answering hand-offs. Call once the main window exists.
    bool Listen();

signals:
    void MacroReceived(const QString& macro);

private:
    void AcceptConnection();

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
