/*
 * Passes INI reads and writes on to the os functions and builds the path of the program's own INI
 * file. Both procedures take the file as an argument, so callers pass NomeFileIni's result or
 * another path.
 */
#include "core/inifile.h"

#include "core/files.h"
#include "core/messageboxes.h"
#include "platform/os/folders.h"
#include "platform/os/ini.h"

namespace IniFileModule {

QString GetIniValue(const QString& section, const QString& key, const QString& file)
{
    return os::readIniValue(file, section, key);
}

void PutNewValueToINIFile(const QString& section, const QString& key, const QString& value,
                          const QString& file)
{
    // Leaves without a message, unlike a failed write; an empty value is not stopped here and goes
    // on to writeIniValue.
    if (section.isEmpty() || key.isEmpty())
        return;
    if (!os::writeIniValue(file, section, key, value))
        ModDocumenti::MsgErrore(QStringLiteral("Edit failed - this is typically caused by a write protected INI file")
                                    + QLatin1Char('\n') + QStringLiteral("Try copying the file and project to your hard disk."),
                                QStringLiteral("PutNewValueToINIFile"));
}

} // namespace IniFileModule

namespace ModIni {

QString NomeFileIni()
{
    QString folder = os::programFolder();
    return ModGenerale::AddSepDir(folder) + os::exeName() + QStringLiteral(".ini");
}

} // namespace ModIni
