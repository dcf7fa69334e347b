// The INI reader and writer on any file and any names and value. Input: the
// file's bytes, then the section, the key and the value, NUL-separated.
#include "fuzzinput.h"

#include "platform/os/ini.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString iniPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("lorvo.ini"));
}

// The value as the reader gives it back: blanks and tabs around it dropped,
// cut to the old buffer without splitting a character.
QString readBack(QString value)
{
    while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
        value.remove(0, 1);
    while (!value.isEmpty() && (value.back() == u' ' || value.back() == u'\t'))
        value.chop(1);
    if (value.size() > os::IniValueMaxLength)
        value.truncate(value.at(os::IniValueMaxLength - 1).isHighSurrogate() ? os::IniValueMaxLength - 1
                                                                              : os::IniValueMaxLength);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const QByteArray fileBytes = input.nextBytes();
    const QString section = input.nextText();
    const QString key = input.nextText();
    const QString value = input.nextText();
    const QString path = iniPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(fileBytes);
    }
    os::readIniValue(path, section, key);
    if (os::writeIniValue(path, section, key, value)) {
        // What the writer accepted, the reader finds again.
        FUZZ_REQUIRE(os::readIniValue(path, section, key) == readBack(value));
    }
    return 0;
}
