/*
 * Puts documents into a fresh database, prints them and reads the PDF back for the tests. SetUp
 * opens the database and points TMPDIR at a folder of the sandbox, so it has to run before the
 * helpers. A test then writes rows with addDocument, whose returned FATT_ID addLines needs, and
 * with addAccount where the heading depends on an account. optionsFor builds the choices that
 * print hands to StampaDocumenti. printFiles shows what a print left in the folder, and pageText
 * gives a page's words for comparison.
 */
#pragma once

// A database with documents to print, the print folder inside the sandbox,
// and what the printed files hold as their readers see them.

#include "reports/printjobs.h"
#include "support/databasesandbox.h"
#include "support/pdfcheck.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtEndian>

namespace testprint {

// A document row: FATTURE's columns with SQL literals as values.
using Columns = QMap<QString, QString>;

// Doubles each apostrophe so that the text stays one SQL literal: L'Aquila becomes 'L''Aquila'. An
// empty text becomes '', which is not NULL; for NULL a caller passes the bare word instead.
inline QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A line of a document.
struct Line {
    QString code;
    QString description;
    double quantity = 1;
    double price = 0;
    double discount = 0;
    // Written to the row as given, not worked out from quantity, price and discount, so a test has
    // to supply a figure that agrees with them.
    double amount = 0;
    QString rate = QStringLiteral("22");   // SQL literal: NULL for none
    QString rateType{};                     // "D" non-deductible
    QString rateDescription{};
};

// A 24-bit BMP of width x height pixels, all one colour.
inline QByteArray bmp(qint32 width, qint32 height)
{
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12, a
    // width of 20 needs exactly 60.
    const qint32 rowSize = (width * 3 + 3) / 4 * 4;
    // The fill byte is what the pixels keep; the 54 header bytes at the front are all overwritten
    // below.
    QByteArray bytes(54 + rowSize * height, '\x40');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    data[0] = 'B';
    data[1] = 'M';
    qToLittleEndian<qint32>(bytes.size(), data + 2);
    qToLittleEndian<qint32>(0, data + 6);
    qToLittleEndian<qint32>(54, data + 10);
    qToLittleEndian<qint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(height, data + 22);
    qToLittleEndian<qint16>(1, data + 26);
    qToLittleEndian<qint16>(24, data + 28);
    qToLittleEndian<qint32>(0, data + 30);
    qToLittleEndian<qint32>(rowSize * height, data + 34);
    // Clears the rest of the header, which would otherwise still hold the fill byte.
    for (int i = 38; i < 54; ++i)
        data[i] = 0;
    return bytes;
}

class DocumentPrint : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        // The private temporary folder of the prints, inside the sandbox.
        setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
        database = openNewDatabase();
    }

    // A document of kind tipo, number, account "001" of 2025 unless columns
    // say otherwise; returns its FATT_ID.
    long addDocument(const QString& tipo, int number, Columns columns = {})
    {
        // Values are SQL literals, so texts go through quoted and numbers stand bare. An entry of
        // columns replaces the default of the same name or adds a new column.
        Columns row{{QStringLiteral("TIPO"), quoted(tipo)},
                    {QStringLiteral("FATT_NUM"), QString::number(number)},
                    {QStringLiteral("CONTO_ID"), quoted(QStringLiteral("001"))},
                    {QStringLiteral("ANNO"), QStringLiteral("2025")},
                    {QStringLiteral("DATA_FATT"), quoted(QStringLiteral("2025-03-15"))},
                    {QStringLiteral("TIPO_ANAG"), QStringLiteral("1")},
                    {QStringLiteral("RAGIONE_SOCIALE"), quoted(QStringLiteral("Ferramenta Rossi srl"))},
                    {QStringLiteral("ALIAS"), quoted(QStringLiteral("ROSSI"))},
                    {QStringLiteral("INDIRIZZO"), quoted(QStringLiteral("Via Roma"))},
                    {QStringLiteral("NCIVICO"), quoted(QStringLiteral("12"))},
                    {QStringLiteral("CAP"), quoted(QStringLiteral("10100"))},
                    {QStringLiteral("CITTA"), quoted(QStringLiteral("Torino"))},
                    {QStringLiteral("PROVINCIA"), quoted(QStringLiteral("TO"))},
                    {QStringLiteral("PAESE"), quoted(QStringLiteral("IT"))},
                    {QStringLiteral("PARTITA_IVA"), quoted(QStringLiteral("01234567890"))},
                    {QStringLiteral("PIE_DI_PAGINA1"), quoted(QStringLiteral("Lorvo prova spa"))}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row[it.key()] = it.value();
        // keys() and values() of a QMap both run in key order, so names and values stay paired.
        // The two-argument arg() fills both places in one pass, which leaves a percent sign inside
        // a value untouched.
        runSql(database, QStringLiteral("INSERT INTO FATTURE (%1) VALUES (%2)")
                             .arg(row.keys().join(QLatin1Char(',')), row.values().join(QLatin1Char(','))));
        return rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
    }

    void addLines(long documentId, const std::vector<Line>& lines)
    {
        // Numbering goes on from the lines already stored: after two lines the next gets NRIGA 3,
        // so a document can be filled in several calls.
        int nriga = rowsOf(database, QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE WHERE FATT_ID=%1").arg(documentId)).toInt();
        for (const Line& line : lines)
            runSql(database,
                   QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, SCONTO, "
                                  "IMPORTO, IVA, TIPO_IVA, DESCR_IVA) VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11)")
                       .arg(documentId)
                       .arg(++nriga)
                       .arg(quoted(line.code), quoted(line.description))
                       .arg(line.quantity, 0, 'g', 17)   // every digit of a long quantity
                       .arg(line.price)
                       .arg(line.discount)
                       .arg(line.amount)
                       .arg(line.rate, quoted(line.rateType), quoted(line.rateDescription)));
    }

    // The two flags are stored as -1 for true and 0 for false. prefix puts the account before the
    // number, as in 001/12; without it the number comes first, as in 1/001.
    void addAccount(const QString& account, int year, bool visible, bool prefix, const QString& separator)
    {
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, CHAR_SEPARAZIONE, PRE_FATT_NUM, "
                                        "VISIBILE) VALUES (%1,%2,%3,%4,%5)")
                             .arg(quoted(account))
                             .arg(year)
                             .arg(quoted(separator))
                             .arg(prefix ? -1 : 0)
                             .arg(visible ? -1 : 0));
    }

    // The options of a print of documents of kind (the dialog's index) of 2025.
    static TypeStampaDoc optionsFor(int kind)
    {
        TypeStampaDoc options;
        options.Doc = kind;
        options.SetData = 0;
        options.Dal = vb::DateSerial(2025, 1, 1);
        options.Al = vb::DateSerial(2025, 12, 31);
        options.Conto_ID = kTutti;
        return options;
    }

    QString print(const TypeStampaDoc& options)
    {
        const QString path = ModStampaDoc::StampaDocumenti(options);
        // An empty path is a result some tests expect, so there is no file to check then. A failed
        // check is reported without stopping, and the caller still gets the path.
        if (!path.isEmpty()) {
            EXPECT_TRUE(pdfcheck::passesQpdfCheck(path));
        }
        return path;
    }

    // Hidden files are listed too, so that a leftover whose name begins with a dot is noticed.
    QStringList printFiles() const
    {
        return QDir(path(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString database;
};

// The words of a page joined in reading order, for looking texts up.
inline QString pageText(const QString& path, int page)
{
    // Line breaks and runs of blanks become single spaces, so an expected text is found even where
    // it wraps.
    return pdfcheck::pageText(path, page).simplified();
}

} // namespace testprint
