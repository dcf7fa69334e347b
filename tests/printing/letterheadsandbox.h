#pragma once

// A database with a few outgoing documents for the letterhead and the logos,
// and BMP files made to measure.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "platform/ado/command.h"
#include "support/seeding.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

namespace bmp {

inline void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void put16(QByteArray& b, int at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A well-formed, uncompressed, bottom-up BMP of width x height at bits per
// pixel (1, 4, 8 or 24), its palette of grey levels; fields can be spoiled
// afterwards with put16/put32.
inline QByteArray make(int width, int height, int bits)
{
    const int palette = bits == 24 ? 0 : (1 << bits);
    const int stride = (bits * width + 31) / 32 * 4;
    const int offset = 14 + 40 + 4 * palette;
    QByteArray b(offset + stride * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, static_cast<std::uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint16_t>(bits));
    put32(b, 34, static_cast<std::uint32_t>(stride * height));
    for (int i = 0; i < palette; ++i) {
        const char level = static_cast<char>(i * 255 / (palette - 1));
        b[54 + 4 * i] = level;
        b[54 + 4 * i + 1] = level;
        b[54 + 4 * i + 2] = level;
    }
    for (int i = offset; i < b.size(); ++i)
        b[i] = static_cast<char>(i * 37);
    return b;
}

} // namespace bmp

class LetterheadSandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        dbFile = openNewDatabase();
        ModGlobali::LivelloUtente = 2;
        // Invoices and receipts of two accounts and two years, one in the bin.
        const char* const documents[] = {"1, 'F', '001', 12, '2024-01-31', 0", "2, 'F', '001', 13, '2024-02-01', 0",
                                         "3, 'F', '001', 14, '2024-02-29 18:30:00', -1",
                                         "4, 'R', '001', 12, '2024-02-15', 0", "5, 'F', '002', 12, '2023-02-10', 0",
                                         "6, 'N', '002', 1, '2024-03-01', 0"};
        for (const char* document : documents)
            execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ELIMINATO, "
                                   "SOCIETA, LOGO_ID) VALUES (%1, 'Vecchia', 0)")
                        .arg(QLatin1String(document)));
    }

    // The ids of the documents whose letterhead copy names company, in order.
    static QStringList documentsOf(const QString& company)
    {
        return programRows(QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE SOCIETA='%1' ORDER BY FATT_ID")
                               .arg(company));
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // A logo row stored straight, its id.
    static long storeLogo(const QByteArray& bytes, bool isDefault = false)
    {
        ado::Command command(ModGlobali::Connessione, QStringLiteral("INSERT INTO LOGHI (LOGO, [DEFAULT]) VALUES (?, ?)"));
        command.setParameters({bytes, isDefault});
        testwrites::seed([&] { command.execute(); });
        return ModGlobali::Connessione.execute(QStringLiteral("SELECT MAX(LOGO_ID) FROM LOGHI")).fields(0).value().toLong();
    }

    QString dbFile;

    static QStringList defaultLogos()
    {
        return programRows(QStringLiteral("SELECT LOGO_ID FROM LOGHI WHERE [DEFAULT] ORDER BY LOGO_ID"));
    }
};
