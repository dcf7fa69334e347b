/*
 * Keeps text settings in one INI file per application name. Each call builds its own QSettings on
 * a path worked out afresh, so a folder set through setSettingsFolder counts from the next call
 * and no store stays open between calls. The two calls that change a store sync it first and
 * narrow its permissions afterwards, because the file may come into being only with the sync.
 */
#include "platform/os/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace os {

namespace {

// Handed out by reference, so that setSettingsFolder assigns to the same static that
// settingsFolder reads.
QString& settingsFolderOverride()
{
    static QString folder;
    return folder;
}

QString settingsFolder()
{
    const QString& override = settingsFolderOverride();
    if (!override.isEmpty())
        return override;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// QSettings takes the slash as the group separator: "Window" and "Left" become "Window/Left", the
// entry Left under [Window].
QString groupKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The store says where the user's windows were and which folders were
// used: only its owner reads it, whatever the umask made of it.
void makePrivate(const QString& file)
{
    // The folder keeps its execute bit, without which its owner could not reach the file inside.
    // It is the application's own subfolder, so the configuration folder above keeps its
    // permissions.
    QFile::setPermissions(QFileInfo(file).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo::exists(file))
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

QString settingsFilePath(const QString& appName)
{
    return settingsFolder() + QLatin1Char('/') + appName + QLatin1Char('/') + appName + QStringLiteral(".conf");
}

void setSettingsFolder(const QString& folder)
{
    settingsFolderOverride() = folder;
}

QString getSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    const QSettings store(settingsFilePath(appName), QSettings::IniFormat);
    return store.value(groupKey(section, key), defaultValue).toString();
}

QStringList getSettings(const QString& appName, const QString& section,
                        const QList<std::pair<QString, QString>>& keysAndDefaults)
{
    const QSettings store(settingsFilePath(appName), QSettings::IniFormat);
    QStringList values;
    values.reserve(keysAndDefaults.size());
    for (const auto& [key, defaultValue] : keysAndDefaults)
        values << store.value(groupKey(section, key), defaultValue).toString();
    return values;
}

bool saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings store(settingsFilePath(appName), QSettings::IniFormat);
    store.setValue(groupKey(section, key), value);
    // Written now rather than in the destructor: the permissions need the file in place, and
    // status() must already tell how the write went.
    store.sync();
    makePrivate(store.fileName());
    return store.status() == QSettings::NoError;
}

void deleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings store(settingsFilePath(appName), QSettings::IniFormat);
    // A bare section name removes the whole group. With section empty as well, QSettings takes the
    // empty name as every entry in the store.
    store.remove(key.isEmpty() ? section : groupKey(section, key));
    store.sync();
    makePrivate(store.fileName());
}

void makeToolkitSettingsPrivate()
{
    const QString file = settingsFolder() + QStringLiteral("/QtProject.conf");
    if (QFileInfo(file).isFile())
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace os
