#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The per-user settings store of the old runtime (GetSetting, SaveSetting,
// DeleteSetting): text values under an application name, grouped in sections.
// Each application name has its own INI-format file,
// <settings folder>/<appName>/<appName>.conf, where the settings folder is the
// user's configuration folder (~/.config) unless setSettingsFolder moved it.
// Section names are kept as given (QSettings encodes characters it cannot
// write); names are compared with letter case, so callers use one spelling.
namespace os {

// The stored value, or defaultValue when the key or the store is missing.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});

// The values of several keys of one section, read with the store opened
// once: for each (key, default value) pair, as getSetting answers it.
QStringList getSettings(const QString& appName, const QString& section,
                        const QList<std::pair<QString, QString>>& keysAndDefaults);

// Stores value; false when the store cannot be written.
bool saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Removes one key, or the whole section when key is empty. Missing keys and
// sections are not an error.
void deleteSetting(const QString& appName, const QString& section, const QString& key = {});

// Moves the store to another folder; an empty text returns to the user's
// configuration folder. Tests use it so that they never touch the user's own
// settings.
void setSettingsFolder(const QString& folder);

// The toolkit's own store beside it (QtProject.conf: the file dialogs'
// recent folders), made owner-only when it exists. The store above is made
// owner-only, with its folder, each time it is written.
void makeToolkitSettingsPrivate();

// The file that holds appName's settings.
QString settingsFilePath(const QString& appName);

} // namespace os
