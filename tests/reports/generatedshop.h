#pragma once

// A shop's documents made up from a seed: parties with 1 to 80 invoices,
// receipts, credit notes and quotes each, lines at up to four rates of the
// five the template knows (exempt among them), two-decimal prices by whole
// and three-decimal quantities less two-decimal discounts, prices that fall
// on half cents of VAT and descriptions broken by LF; a rate's lines under
// up to three descriptions ("10%", "10% agevolata", and "10% indetraibile"
// whose VAT cannot be deducted). A line's amount is its taxable amount as a
// calculator gives it from the line editor's figures (linecalculator): the
// order amount price x quantity rounded half up, less its discount amount
// rounded half up. The stored totals are
// worked out here in whole cents, apart from the program: each rate's VAT
// rounded half up, the VAT the sum of those, the total taxable plus VAT plus
// the exempt amount. A credit note is linked to its party's invoice before
// it, when there is one.

#include "support/linecalculator.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace generatedshop {

using Cents = long long;

// Half up, away from zero, of num / den (den > 0).
inline Cents divideHalfUp(Cents num, Cents den)
{
    return num >= 0 ? (num * 2 + den) / (den * 2) : -((-num * 2 + den) / (den * 2));
}

// 1.234,56 as the program writes amounts.
inline QString money(Cents cents)
{
    const bool negative = cents < 0;
    Cents value = negative ? -cents : cents;
    QString whole = QString::number(value / 100);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
           + QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

struct Line {
    int rate = 22;          // 0: exempt (stored as 1001, the template's "Esente")
    Cents quantity = 1000;  // thousandths: 1,005 is 1005
    Cents price = 0;
    Cents discount = 0;     // hundredths of a per cent: 0,50% is 50
    Cents amount = 0;       // the order amount less the discount amount, each rounded half up
    QString code;
    QString description;
    QString vatDescription;     // DESCR_IVA
    bool nonDeductible = false; // TIPO_IVA "D"
};

struct Document {
    long id = 0;
    QString tipo;           // F, N, R, P
    int number = 0;
    QDate date;
    int party = 0;          // 1-based
    long creditedInvoice = 0;   // a credit note's invoice (an earlier one of its party), 0 for none
    std::vector<Line> lines;
    std::map<int, Cents> taxableByRate;   // the rates above zero
    Cents exempt = 0;
    Cents taxable = 0;
    Cents vat = 0;
    // The non-deductible lines' amount and VAT: each rate's rounded half up.
    Cents nonDeductible = 0;
    Cents nonDeductibleVat = 0;
    Cents total() const { return taxable + vat + exempt; }
    // Credit notes count against the others in every report.
    int sign() const { return tipo == QLatin1String("N") ? -1 : 1; }
};

struct Party {
    int id = 0;
    QString alias;
    QString name;
};

struct Shop {
    std::vector<Party> parties;
    std::vector<Document> documents;   // in order of FATT_ID
    QString sql;                       // the INSERTs that store them

    std::vector<const Document*> of(int party, const QStringList& types) const
    {
        std::vector<const Document*> found;
        for (const Document& document : documents)
            if (document.party == party && types.contains(document.tipo))
                found.push_back(&document);
        return found;
    }
};

inline QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

inline QString decimal(Cents cents)
{
    return QString::number(static_cast<double>(cents) / 100.0, 'f', 2);
}

// documentsPerParty: how many documents each party has (each from 1 to 80).
inline Shop generate(unsigned seed, const std::vector<int>& documentsPerParty)
{
    std::mt19937 random(seed);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    static const int allRates[] = {0, 4, 5, 10, 22};
    // Prices whose VAT falls on a half cent at some rate, beside any price.
    static const Cents awkwardPrices[] = {1075, 104, 52, 25, 1250, 10025, 5, 12345};
    // Quantities whose amount falls on a half cent at the fifth decimal (24,99 x 1,005).
    static const Cents awkwardQuantities[] = {1005, 4956, 500, 125, 2335};
    // Discounts whose amount falls on a half cent of some order amount, and
    // 19,51% of 10.014,02 (2.253,38 x 4,444), where the taxable amount
    // rounded from the exact product would be a cent off.
    static const Cents discounts[] = {1000, 5000, 50, 1250, 3333, 1951, 3552, 4511};
    static const char* words[] = {"Viti", "inox", "Bulloni", "Montaggio", "Trasporto", "Consulenza", "Pannello",
                                  "Raccordo", "Guarnizione", "Cavo", "Staffa", "Manutenzione"};

    Shop shop;
    std::map<QString, int> numbers;
    struct Pending { Document document; };
    std::vector<Document> made;
    for (size_t p = 0; p < documentsPerParty.size(); ++p) {
        Party party;
        party.id = static_cast<int>(p) + 1;
        party.alias = QStringLiteral("P%1").arg(party.id);
        party.name = QStringLiteral("Cliente %1 S.r.l.").arg(party.id);
        shop.parties.push_back(party);
        for (int d = 0; d < documentsPerParty[p]; ++d) {
            Document document;
            const int kind = pick(0, 19);
            document.tipo = kind < 13 ? QStringLiteral("F") : kind < 16 ? QStringLiteral("N") : kind < 18 ? QStringLiteral("R")
                                                                                                        : QStringLiteral("P");
            document.party = party.id;
            document.date = QDate(2025, 1, 1).addDays(pick(0, 364));
            std::vector<int> rates(std::begin(allRates), std::end(allRates));
            std::shuffle(rates.begin(), rates.end(), random);
            rates.resize(static_cast<size_t>(pick(1, 4)));
            const int lineCount = pick(1, 6);
            for (int l = 0; l < lineCount; ++l) {
                Line line;
                line.rate = rates[static_cast<size_t>(pick(0, static_cast<int>(rates.size()) - 1))];
                line.quantity = pick(0, 1)        ? pick(1, 3) * 1000
                                : pick(0, 2) == 0 ? awkwardQuantities[pick(0, 4)]
                                                  : pick(1, 9999);
                line.price = pick(0, 2) == 0 ? awkwardPrices[pick(0, 7)] : pick(1, 250000);
                // A third of the lines discounted, by any two-decimal percent
                // or by one of the awkward ones.
                line.discount = pick(0, 2) != 0 ? 0 : pick(0, 1) ? discounts[pick(0, 7)] : pick(1, 9999);
                if (pick(0, 9) == 0) {   // the line of 2.253,38 x 4,444 less 19,51%
                    line.price = 225338;
                    line.quantity = 4444;
                    line.discount = 1951;
                }
                line.amount = linecalculator::figures(line.price, line.quantity, line.discount, 0).taxable;
                line.code = QStringLiteral("A%1").arg(pick(1, 30));
                QString text = QString::fromLatin1(words[pick(0, 11)]);
                if (pick(0, 5) == 0)
                    text += QStringLiteral("\nSeconda riga\nTerza riga");
                line.description = text;
                document.lines.push_back(line);
            }
            std::map<int, Cents> nonDeductibleByRate;
            for (Line& line : document.lines) {
                const int code = line.rate == 0 ? 3 : pick(0, 3);
                line.nonDeductible = code == 0;
                line.vatDescription = line.rate == 0 ? QStringLiteral("Esente")
                                                     : QStringLiteral("%1%").arg(line.rate)
                                                           + (code == 0   ? QStringLiteral(" indetraibile")
                                                              : code == 1 ? QStringLiteral(" agevolata")
                                                                          : QString());
                if (line.nonDeductible)
                    nonDeductibleByRate[line.rate] += line.amount;
            }
            for (const auto& [rate, amount] : nonDeductibleByRate) {
                document.nonDeductible += amount;
                document.nonDeductibleVat += divideHalfUp(amount * rate, 100);
            }
            for (const Line& line : document.lines) {
                if (line.rate == 0)
                    document.exempt += line.amount;
                else
                    document.taxableByRate[line.rate] += line.amount;
            }
            for (const auto& [rate, amount] : document.taxableByRate) {
                document.taxable += amount;
                document.vat += divideHalfUp(amount * rate, 100);
            }
            made.push_back(document);
        }
    }
    // Numbers by type in date order, as the counters would give them.
    std::stable_sort(made.begin(), made.end(), [](const Document& a, const Document& b) { return a.date < b.date; });
    long id = 0;
    std::map<int, long> lastInvoice;
    for (Document& document : made) {
        document.id = ++id;
        const bool paid = pick(0, 1) == 1;
        document.number = ++numbers[document.tipo];
        const Party& party = shop.parties[static_cast<size_t>(document.party - 1)];
        shop.sql += QStringLiteral(
                        "INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, "
                        "IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE, INDIRIZZO, CAP, "
                        "CITTA, PROVINCIA) VALUES (%1, '%2', %3, '001', 2025, '%4', 0, %5, %6, %7, '%11', %8, %9, 1, %10, "
                        "'Via Roma 1', '10100', 'Torino', 'TO');\n")
                        .arg(document.id)
                        .arg(document.tipo)
                        .arg(document.number)
                        .arg(document.date.toString(Qt::ISODate), decimal(document.total()), decimal(document.taxable),
                             decimal(document.vat))
                        .arg(party.id)
                        .arg(quoted(party.alias), quoted(party.name), paid ? QStringLiteral("S") : QStringLiteral("N"));
        if (document.tipo == QLatin1String("F"))
            lastInvoice[document.party] = document.id;
        if (document.tipo == QLatin1String("N") && lastInvoice.count(document.party)) {
            document.creditedInvoice = lastInvoice[document.party];
            shop.sql += QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_ID2, DOC_TIPO2) VALUES (%1, 'N', %2, 'F');\n")
                            .arg(document.id)
                            .arg(document.creditedInvoice);
        }
        int row = 0;
        for (const Line& line : document.lines)
            shop.sql += QStringLiteral("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, "
                                       "PREZZO, SCONTO, IMPORTO, IVA, TIPO_IVA, DESCR_IVA) VALUES (%1, %2, %3, %3, %4, %5, %6, "
                                       "%7, %8, %9, %10, %11);\n")
                            .arg(document.id)
                            .arg(++row)
                            .arg(quoted(line.code), quoted(line.description))
                            .arg(QString::number(static_cast<double>(line.quantity) / 1000.0, 'f', 3))
                            .arg(decimal(line.price))
                            .arg(line.discount ? decimal(line.discount) : QStringLiteral("NULL"))
                            .arg(decimal(line.amount))
                            .arg(line.rate == 0 ? 1001 : line.rate)
                            .arg(line.rate == 0 ? QStringLiteral("'E'") : line.nonDeductible ? QStringLiteral("'D'") : QStringLiteral("'I'"))
                            .arg(quoted(line.vatDescription));
        if (document.tipo == QLatin1String("F") || document.tipo == QLatin1String("R"))
            shop.sql += QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD, TIPO_DESCR, DATA_SCAD, "
                                       "PAGATO) VALUES (%1, 'E', %2, 'Rata', '%3', %4);\n")
                            .arg(document.id)
                            .arg(decimal(document.total()))
                            .arg(document.date.addDays(30).toString(Qt::ISODate))
                            .arg(paid ? -1 : 0);
    }
    shop.documents = std::move(made);
    return shop;
}

} // namespace generatedshop
