/*
 * Chooses and prints the client or supplier report that the options ask for, and lays out two of
 * them itself: a list of parties and a list of documents grouped by party and year. StampaClienti
 * builds the selection query once and hands it to the report of the chosen mode, which draws its
 * rows from a forward cursor. The grouped list finds the end of a group only on the next group's
 * first row, so it prints the totals held in its fields before that row resets them. Heights are
 * measured before drawing, and y falls as the page fills.
 */
#include "reports/printjobs.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/query.h"
#include "core/periods.h"
#include "core/sqlliterals.h"
#include "reports/clientreportbase.h"
#include "reports/clientselection.h"
#include "reports/partytexts.h"
#include "reports/reportskeleton.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"

namespace ModStampaClienti {

namespace {

using reports::ReportSkeleton;
using namespace clientreports;

// "Elenco clienti" / "Elenco fornitori": the parties that hold the selected documents.
class HolderList : public ClientReport {
public:
    HolderList(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : ClientReport(Page{QStringLiteral("Elenco") + (opts.Mov == 0 ? QStringLiteral(" clienti") : QStringLiteral(" fornitori")),
                            false, 2.0f, 1.0f, 20.0f, 1.8f, 0.6f, {5.5f}},
                       opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        typeLines(lineY, typeNames(opts_));
        accountLine(lineY);
        // The period line is the last; the headings stand 0.9 below it.
        if (const auto period = periodLine(opts_)) {
            text(1.0f, lineY, *period, Regular, HeadingSize);
        }
    }

    void columnHeadings(float headY) override
    {
        text(3.0f, headY, QStringLiteral("Codice"), Bold, HeadingSize, 2);
        text(10.25f, headY, QStringLiteral("Ragione sociale/Cognome e Nome"), Bold, HeadingSize, 2);
    }

    // Each text is wrapped before anything is placed, because placeRow needs the row's full
    // height. The first line of the row stands at y, further lines run down from there, and the
    // closing y -= extra moves the cursor to the last of them.
    void rows() override
    {
        for (; !rs_.eof(); rs_.moveNext()) {
            const QString alias = wrap(reports::fieldText(rs_, QStringLiteral("ALIAS")), 3.75f, Regular, RowSize);
            const bool company = !ModGenerale::IsBlank(rs_.fields(QStringLiteral("RAGIONE_SOCIALE")).value());
            const QString companyName =
                wrap(company ? reports::fieldText(rs_, QStringLiteral("RAGIONE_SOCIALE")) : QString(), 14.0f, Regular, RowSize);
            const QString person = wrap(reports::personName(rs_), 9.5f, Regular, RowSize);
            // The tallest text sets the height: an alias with two line breaks beside a name with
            // none gives an extra of two LineSteps.
            const float extra = LineStep * static_cast<float>(std::max({lineBreaks(alias), lineBreaks(companyName),
                                                                        lineBreaks(person)}));
            placeRow(extra);
            // The band reaches from 0.1 under the last baseline to 0.3 above the first. It comes
            // before the texts, since later content on a PDF page covers earlier content.
            if (rowOnPage % 2 == 0)
                shade(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f);
            text(1.25f, y, alias, Regular, RowSize);
            text(5.75f, y, company ? companyName : person, Regular, RowSize);
            y -= extra;
        }
    }
};

// "Lista documenti per clienti" / "... fornitori": the documents grouped by
// party and year, with the totals of every year and party.
class DocumentsPerHolder : public ClientReport {
public:
    // The last list holds x positions 0.25 to the left of the column texts, from 4.0 for 4.25 to
    // 19.0 for 19.25, so a column's line, heading and cell have to move together.
    DocumentsPerHolder(const TypeStampaClienti& opts, ado::ForwardCursor& rs)
        : ClientReport(Page{QStringLiteral("Lista documenti per")
                                + (opts.Mov == 0 ? QStringLiteral(" clienti") : QStringLiteral(" fornitori")),
                            false, 3.04f, 1.0f, 20.0f, 1.8f, 0.6f, {4.0f, 10.0f, 11.0f, 13.0f, 15.0f, 17.0f, 19.0f}},
                       opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        if (const auto period = periodLine(opts_))
            text(1.0f, lineY, *period, Regular, HeadingSize);
        lineY -= LineStep;
        accountLine(lineY);
        if (opts_.Ana_ID > 0 || !opts_.Alias.isEmpty()) {
            text(1.0f, lineY, QStringLiteral("> Anagrafica: ") + opts_.Alias, Regular, HeadingSize);
            lineY -= LineStep;
        }
        typeLines(lineY, typeNames(opts_));
    }

    void columnHeadings(float headY) override
    {
        const std::pair<const char*, float> headings[] = {{"Codice", 1.25f}, {"Denominazione", 4.25f}, {"T", 10.25f},
                                                          {"Conto", 11.25f}, {"Numero", 13.25f},       {"Data", 15.25f},
                                                          {"Totale", 17.25f}, {"S", 19.25f}};
        for (const auto& [heading, x] : headings)
            text(x, headY, QString::fromUtf8(heading), Bold, HeadingSize);
        text(10.5f, headY + 0.2f, QStringLiteral("(1)"), Italic, NoteSize);
        text(19.5f, headY + 0.2f, QStringLiteral("(2)"), Italic, NoteSize);
    }

    void legends() override
    {
        text(1.0f, 1.4f,
             QStringLiteral("(1) Tipo documento: F = fattura; N = nota di credito; R = ricevuta fiscale; B = bolla; ")
                 + (opts_.Mov == 0 ? QStringLiteral("P = preventivo; O = ordine") : QString()),
             Italic, NoteSize);
        text(1.0f, 1.0f, QStringLiteral("(2) Status documento: P = pagato parzialmente; S = saldato; F = fatturato"), Italic,
             NoteSize);
    }

    // Totals are printed by the row that ends a group, before document() clears the sums. For rows
    // A 2022, A 2023, B 2023 the second row prints the 2022 total, the third prints A's 2023 total
    // and then A's party total, and the code after the loop closes B. A Null alias does not start
    // a party, so its row stays in the group already open.
    void rows() override
    {
        for (; !rs_.eof(); rs_.moveNext()) {
            const vb::Variant aliasValue = value("ALIAS");
            const QString alias = textOf("ALIAS");
            const bool newParty = !aliasValue.isNull() && alias != party_;
            if (newParty && !party_.isEmpty()) {
                yearTotal();
                partyTotal();
            }
            const vb::Variant date = value("DATA_FATT");
            const int docYear = date.isNull() || date.isEmpty() ? 0 : vb::Year(date.toDate());
            // A new party opens a year as well: B 2023 after A 2023 has the same docYear as year_,
            // but still needs its own heading and sum.
            const bool newYear = newParty || docYear != year_;
            if (newYear && !newParty && year_ > 0)
                yearTotal();
            document(newParty, newYear, docYear, alias);
        }
        if (!party_.isEmpty() || year_ > 0) {
            yearTotal();
            partyTotal();
        }
    }

private:
    // Draws one document row, preceded by the party row and the year line when they change. It
    // measures the wrapped texts first, asks for room for the whole block, and only then moves y
    // and draws, so that a heading keeps its first document with it.
    void document(bool newParty, bool newYear, int docYear, const QString& alias)
    {
        QString partyCode, company, person;
        float hp = 0.0f;
        if (newParty) {
            partyCode = wrap(alias, 2.25f, Regular, RowSize);
            const bool isCompany = !ModGenerale::IsBlank(rs_.fields(QStringLiteral("RAGIONE_SOCIALE")).value());
            company = wrap(isCompany ? reports::fieldText(rs_, QStringLiteral("RAGIONE_SOCIALE")) : QString(), 5.5f,
                           Regular, RowSize);
            person = wrap(reports::personName(rs_), 5.5f, Regular, RowSize);
            hp = LineStep * static_cast<float>(std::max({lineBreaks(partyCode), lineBreaks(company), lineBreaks(person)}));
            if (!isCompany)
                company = person;
        }
        const QString number = wrap(textOf("FATT_NUM"), 1.5f, Regular, RowSize);
        const QString account = wrap(textOf("CONTO_ID"), 1.5f, Regular, RowSize);
        const float hd = LineStep * static_cast<float>(std::max(lineBreaks(number), lineBreaks(account)));

        // The party row, the year line and the document row go together.
        const float lowest = y - LineStep - (newParty ? hp + LineStep : 0.0f) - (newYear ? LineStep : 0.0f) - hd;
        // lowest adds up the moves made below. A new party whose name has one line break, with a
        // one-line document, takes 1 + (1 + 1) + 1 + 0 = 4 LineSteps, which is where the
        // document's line lands; a changed move must be changed in both places.
        if (ensureRoom(lowest))
            docRow_ = 0;
        y -= LineStep;
        if (newParty) {
            party_ = alias;
            year_ = 0;
            partySum_ = {};
            shade(1.0f, y - hp - 0.1f, 19.0f, hp + 0.4f);
            text(1.25f, y, partyCode, Regular, RowSize);
            text(4.25f, y, company, Regular, RowSize);
            y -= hp + LineStep;
            docRow_ = 0;
        }
        if (newYear) {
            year_ = docYear;
            yearSum_ = {};
            text(4.25f, y, QStringLiteral("Anno ") + QString::number(docYear), Bold, RowSize);
            y -= LineStep;
            docRow_ = 0;
        }
        // Counted before the test, so the first document under a heading is row 1 and gets the
        // band. The band starts at 10.0 and leaves the party columns plain.
        ++docRow_;
        if (docRow_ % 2 == 1)
            shade(10.0f, y - hd - 0.1f, 10.0f, hd + 0.4f);
        const QString type = textOf("TIPO");
        const vb::Currency amount = cents(value("TOT_FATT"));
        text(10.25f, y, type, Regular, RowSize);
        text(11.25f, y, account, Regular, RowSize);
        text(13.25f, y, number, Regular, RowSize);
        text(DateX, y, dateOf("DATA_FATT"), Regular, RowSize);
        amountCell(money(amount), Regular);
        yearSum_ = yearSum_ + amount;
        partySum_ = partySum_ + amount;
        text(19.25f, y, status(type), Regular, RowSize);
        y -= hd;
    }

    // The letter of the S column. Quotes and orders show F when FATTURATO is non-zero; the other
    // types show STATO_PAG as it is stored, except that N prints as nothing.
    QString status(const QString& type)
    {
        if (type == QLatin1String("P") || type == QLatin1String("O")) {
            const vb::Variant invoiced = value("FATTURATO");
            return !invoiced.isNull() && invoiced.toLong() != 0 ? QStringLiteral("F") : QString();
        }
        const QString state = textOf("STATO_PAG");
        return state == QLatin1String("N") ? QString() : state;
    }

    // Leaves y 0.6 below the total's line. partyTotal climbs back into that gap, so it has to
    // follow directly when both are printed.
    void yearTotal()
    {
        // The rule 0.1 under the last row and the line 0.4 below it.
        if (ensureRoom(y - LineStep))
            docRow_ = 0;
        rule(4.0f, y - 0.1f, 20.0f, y - 0.1f);
        y -= LineStep;
        text(9.75f, y, QStringLiteral("Totale anno ") + QString::number(year_), Regular, RowSize, 1);
        amountCell(money(yearSum_), Regular);
        rule(4.0f, y - 0.1f, 20.0f, y - 0.1f);
        y -= 0.6f;
    }

    void partyTotal()
    {
        // Its line stands 0.2 above the cursor; on a new page it takes the
        // place of a first row.
        if (ensureRoom(y + 0.2f)) {
            y -= 0.6f;
            docRow_ = 0;
        }
        y += LineStep;
        rule(1.0f, y - 0.3f, 20.0f, y - 0.3f, 0.05f);
        y -= 0.2f;
        text(9.75f, y, QStringLiteral("Totale generale ") + partyWord(), Bold, RowSize, 1);
        amountCell(money(partySum_), Bold);
        y -= 0.8f;
        // Back to the thin pen after the 0.05 rule: a PDF keeps its line width until it is set
        // again, so lines drawn without a width of their own would stay thick.
        pdf().SetLineWidth(0.02f);
    }

    // An amount of the "Totale" column, ending at 18,75 cm: smaller when it
    // would come closer than 0,25 cm to the widest date of the column before.
    void amountCell(const QString& amount, const QString& font)
    {
        const float dateEnd = DateX + width(QStringLiteral("00/00/0000"), Regular, RowSize);
        figure(dateEnd + 0.25f, 18.75f, y, amount, font, RowSize);
    }

    // Shared by the date cell and by amountCell, which measures from it how far left an amount may
    // reach. The "Data" heading has its own 15.25 and must move with it.
    static constexpr float DateX = 15.25f;

    QString party_;
    int year_ = 0;
    int docRow_ = 0;
    vb::Currency yearSum_;
    vb::Currency partySum_;
};

} // namespace

// path is set only by a branch that runs a report, so the result stays empty when there is no
// query, the mode is unknown or the VAT report is refused. The return inside the lambda leaves
// only the lambda.
QString StampaClienti(const TypeStampaClienti& opts)
{
    // The reports keep a reference to the options, so this copy must live until the report has
    // run; printReport completes the run before it returns.
    const TypeStampaClienti copy = opts;
    QString path;
    core::guarded(QStringLiteral("ModStampaClienti_StampaClienti"), [&] {
        const std::optional<reports::BoundQuery> query = CreaStringaSelezioneClienti(copy);
        if (!query)
            return;
        switch (copy.Modalita) {
        case 0:
            path = printReport<HolderList>(copy, *query, QStringLiteral("ModStampaClienti_ElencoStampa"));
            break;
        case 1:
            path = printReport<DocumentsPerHolder>(copy, *query, QStringLiteral("ModStampaClienti_ListaStampa"));
            break;
        case 2:
            path = FatturatoStampa(copy, *query);
            break;
        case 3:
            path = PreventiviStampa(copy, *query);
            break;
        case 4:
            // The VAT classes of the lines came with a later version of the database.
            if (ModGenerale::EsisteCampo(ModIni::PathDb, QStringLiteral("ALIQUOTE_IVA"), QStringLiteral("TIPO_IVA")))
                path = IvaStampa(copy, *query);
            else
                ModDocumenti::MsgErrore(QStringLiteral(
                    "Non è possibile utilizzare la stampa in quanto il database non è aggiornato"));
            break;
        default:
            break;
        }
    });
    return path;
}

} // namespace ModStampaClienti
