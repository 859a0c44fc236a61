// SPDX-License-Identifier: MIT
#include "settings/KeyStore.h"

#include "imaging/AppError.h"
#include "imaging/Graphic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>

namespace {

constexpr auto FormatTag = "orvo-keystore-1";
// Anything bigger than this is not a settings file of ours.
constexpr qint64 MaxStoreBytes = 16 * 1024 * 1024;

// Drops empty segments, so doubled, leading or trailing backslashes vanish: "\WinState\\MainForm\"
// becomes "WinState\MainForm". Keys are stored only in this form, which is what lets FindKey and
// IsBelow compare plain text.
QString NormalizeKey(const QString& key) {
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// The stored spelling of `key`, or the empty text when it is not there.
QString FindKey(const QJsonObject& keys, const QString& key) {
    // A linear, case-insensitive scan. It returns the spelling already in the file, so callers can
    // index `keys` exactly and keep that spelling when they write.
    const QString wanted = NormalizeKey(key);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

// Value names are matched the same way but are not normalized. An empty result can mean either a
// missing name or a stored empty name, which is why callers ask HasName first.
QString FindName(const QJsonObject& values, const QString& name) {
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

bool HasName(const QJsonObject& values, const QString& name) {
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// True only for a strict descendant. For the key "WinState", "winstate\MainForm" matches but
// "WinStateOld" does not, because character 8 is 'O' and not a backslash. The size test comes
// first so that at() stays in range.
bool IsBelow(const QString& candidate, const QString& key) {
    return candidate.size() > key.size() && candidate.at(key.size()) == QLatin1Char('\\') &&
           candidate.startsWith(key, Qt::CaseInsensitive);
}

// Creates `key` and its parents in `keys`; true when anything was added.
bool AddKeyPath(QJsonObject& keys, const QString& key) {
    // Every ancestor is its own entry. "A\B\C" yields "A", "A\B" and "A\B\C", each holding an
    // object of values.
    const QStringList parts = NormalizeKey(key).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    bool added = false;
    QString path;
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        const QString existing = FindKey(keys, path);
        if (existing.isEmpty()) {
            keys.insert(path, QJsonObject());
            added = true;
        } else {
            // Continues from the stored spelling, so a child added as "settings\New" under an
            // existing "Settings" is stored as "Settings\New".
            path = existing;
        }
    }
    return added;
}

// A lock file beside the store serializes writers between processes. QLockFile releases it when
// this object is destroyed, so the lock lasts for the scope it is declared in.
class StoreLock {
public:
    explicit StoreLock(const QString& storePath) : lock_(storePath + QStringLiteral(".lock")) {
        // The store's folder is the user's alone (what is in it tells where the user has been).
        const QString folder = QFileInfo(storePath).absolutePath();
        // The folder must exist before the lock file can be created inside it.
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        // A lock older than 10 s counts as stale and can be taken over, so a crashed writer does
        // not block the store for ever.
        lock_.setStaleLockTime(10'000);
        // Waits at most 2 s. Callers return false without touching the file when this fails.
        locked_ = lock_.tryLock(2000);
    }
    bool Locked() const { return locked_; }

private:
    QLockFile lock_;
    bool locked_ = false;
};

} // namespace

KeyStore::KeyStore(QString filePath, bool recoverCorrupt)
    : filePath_(std::move(filePath)), recoverCorrupt_(recoverCorrupt) {
}

// Reads the file afresh on every call, with no lock. A missing file yields the default Contents
// with no keys. Otherwise the state is Unreadable, Corrupt or Ok.
KeyStore::Contents KeyStore::Load() const {
    Contents contents;
    QFile file(filePath_);
    if (!file.exists())
        return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.state = FileState::Unreadable;
        return contents;
    }
    // Checked before readAll, so an oversized file is never read into memory.
    if (file.size() > MaxStoreBytes) {
        contents.state = FileState::Corrupt;
        return contents;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        root.value(QStringLiteral("format")).toString() != QLatin1String(FormatTag) ||
        !root.value(QStringLiteral("keys")).isObject()) {
        contents.state = FileState::Corrupt;
        return contents;
    }
    contents.keys = root.value(QStringLiteral("keys")).toObject();
    // Every key entry must be an object of values. One bad entry makes the whole file Corrupt and
    // clears the keys, so callers never see half a tree.
    for (auto it = contents.keys.begin(); it != contents.keys.end(); ++it) {
        if (!it.value().isObject()) {
            contents.state = FileState::Corrupt;
            contents.keys = QJsonObject();
            return contents;
        }
    }
    contents.state = FileState::Ok;
    return contents;
}

// Checks the owner write bit first, so a read-only store is refused even when it is corrupt and
// could be recovered.
bool KeyStore::LoadForChange(Contents& contents) {
    const QFileInfo info(filePath_);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    contents = Load();
    switch (contents.state) {
    case FileState::Missing:
    case FileState::Ok:
        return true;
    case FileState::Unreadable:
        return false;
    case FileState::Corrupt:
        if (!recoverCorrupt_)
            return false;
        // Keep the damaged file for the user and start afresh.
        QFile::remove(filePath_ + QStringLiteral(".corrupt"));
        if (!QFile::rename(filePath_, filePath_ + QStringLiteral(".corrupt")))
            return false;
        // Starts from an empty tree; the caller's Save then writes a fresh file.
        contents = Contents();
        return true;
    }
    return false;
}

// The whole tree is rewritten on every change, with owner-only access.
void KeyStore::Save(const QJsonObject& keys) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(FormatTag));
    root.insert(QStringLiteral("keys"), keys);
    WriteFileAtomically(filePath_, QJsonDocument(root).toJson(QJsonDocument::Indented),
                        FileAccess::OwnerOnly);
}

bool KeyStore::KeyExists(const QString& key) const {
    const Contents contents = Load();
    // A corrupt or unreadable store counts as having no keys.
    return contents.state == FileState::Ok && !FindKey(contents.keys, key).isEmpty();
}

bool KeyStore::CreateKey(const QString& key) {
    // Fast path without the lock: an existing key needs no write.
    if (KeyExists(key))
        return true;
    StoreLock lock(filePath_);
    if (!lock.Locked())
        return false;
    Contents contents;
    // Creating a key never sets a damaged file aside: only value writes do.
    const QFileInfo info(filePath_);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    contents = Load();
    if (contents.state != FileState::Ok && contents.state != FileState::Missing)
        return false;
    // A missing file is written even when nothing was added. For example, the key "\" has no
    // segments, yet it still creates a store with no keys.
    if (AddKeyPath(contents.keys, key) || contents.state == FileState::Missing)
        Save(contents.keys);
    return true;
}

// Returns nullopt for an unusable store, a missing key or a missing name. Only a present value
// that is not text, such as the number 5, throws.
std::optional<QString> KeyStore::ReadValue(const QString& key, const QString& name) const {
    const Contents contents = Load();
    if (contents.state != FileState::Ok)
        return std::nullopt;
    const QString stored = FindKey(contents.keys, key);
    if (stored.isEmpty())
        return std::nullopt;
    const QJsonObject values = contents.keys.value(stored).toObject();
    if (!HasName(values, name))
        return std::nullopt;
    const QJsonValue value = values.value(FindName(values, name));
    if (!value.isString())
        throw AppError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.toString();
}

// Holds the lock from load to save. When `change` returns false the file is left untouched.
template <typename Change> bool KeyStore::Modify(const Change& change) {
    StoreLock lock(filePath_);
    if (!lock.Locked())
        return false;
    Contents contents;
    if (!LoadForChange(contents) || !change(contents.keys))
        return false;
    Save(contents.keys);
    return true;
}

bool KeyStore::WriteValue(const QString& key, const QString& name, const QString& text) {
    return Modify([&](QJsonObject& keys) {
        AddKeyPath(keys, key);
        const QString stored = FindKey(keys, key);
        QJsonObject values = keys.value(stored).toObject();
        // Keeps an existing name's spelling, so writing "animategif" replaces "AnimateGif" instead
        // of adding a second entry.
        values.insert(HasName(values, name) ? FindName(values, name) : name, text);
        keys.insert(stored, values);
        return true;
    });
}

// Removes the key and all its descendants and leaves its parents. When the key is absent, the
// lambda returns false and nothing is saved.
bool KeyStore::DeleteKey(const QString& key) {
    return Modify([&](QJsonObject& keys) {
        const QString stored = FindKey(keys, key);
        if (stored.isEmpty())
            return false;
        // Takes a copy of the names before removing any, so the loop never walks an object that it
        // is changing.
        const QStringList all = keys.keys();
        for (const QString& candidate : all)
            if (candidate.compare(stored, Qt::CaseInsensitive) == 0 || IsBelow(candidate, stored))
                keys.remove(candidate);
        return true;
    });
}
