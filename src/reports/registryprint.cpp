/*
 * Turns the chosen registry options into one of three printed reports and hands back the path of
 * the file. Modalita picks the report, a selection query is built from the options, a cursor is
 * opened on it and the report class walks its rows. The two reports defined here, the list and the
 * contacts book, share a base class with the options, the cursor and the drawing they have in
 * common; the card report is only called. The options feed the printed criteria, while the rows
 * come from the query.
 */
#include "reports/printjobs.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/sqlliterals.h"
#include "reports/partytexts.h"
#include "reports/registrycard.h"
#include "reports/registryselection.h"
#include "reports/reportskeleton.h"

namespace ModStampaAnag {

namespace {

using reports::ReportSkeleton;

// The flags are passed by position, so their order must follow reports::Categories.
reports::Categories categoriesOf(const TypeStampaAnag& opts)
{
    return {opts.Cliente, opts.Fornitore, opts.Vettore, opts.Personale, opts.Altro};
}

// "> Categoria:" and the ticked categories below it, indented by half the
// label: shared by the list and the contacts book.
class RegistryReport : public ReportSkeleton {
protected:
    RegistryReport(Page page, const TypeStampaAnag& opts, ado::ForwardCursor& rs)
        : ReportSkeleton(std::move(page)), opts_(opts), rs_(rs)
    {
    }

    // Leaves lineY on the last category, not below it: three names have two breaks, so lineY ends
    // two LineStep below the first name. A caller that prints more must step down first.
    void categoryLines(float& lineY)
    {
        const QString label = QStringLiteral("> Categoria:");
        text(1.0f, lineY, label, Regular, HeadingSize);
        lineY -= LineStep;
        const QString block = categoriesOf(opts_).names().join(QStringLiteral("\r\n"));
        text(1.0f + width(label, Regular, HeadingSize) / 2.0f, lineY, block, Regular, HeadingSize);
        lineY -= LineStep * static_cast<float>(lineBreaks(block));
    }

    // Call it after placeRow, which settles where the row stands, and before the row's text, which
    // the shade would cover. The shade spans from 0.1 below the last line to 0.3 above the first.
    void shadeEvenRow(float extra)
    {
        if (rowOnPage % 2 == 0)
            shade(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f);
    }

    // Options and cursor are held by reference, so both must outlive the report.
    const TypeStampaAnag& opts_;
    ado::ForwardCursor& rs_;
};

// "Elenco anagrafiche": one row per party with its code, name and tax number.
class RegistryList : public RegistryReport {
public:
    // Page is filled by position. The row texts start 0.25 to the right of the values in the last
    // list: 5.75 for 5.5 and 15.75 for 15.5.
    RegistryList(const TypeStampaAnag& opts, ado::ForwardCursor& rs)
        : RegistryReport(Page{QStringLiteral("Elenco anagrafiche"), false, 2.0f, 1.0f, 20.0f, 1.8f, 0.6f, {5.5f, 15.5f}},
                         opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        categoryLines(lineY);
    }

    void columnHeadings(float headY) override
    {
        text(3.0f, headY, QStringLiteral("Codice"), Bold, HeadingSize, 2);
        text(10.25f, headY, QStringLiteral("Ragione sociale/Cognome e Nome"), Bold, HeadingSize, 2);
        text(17.75f, headY, QStringLiteral("P.Iva/Cod.Fisc."), Bold, HeadingSize, 2);
    }

    void rows() override
    {
        for (; !rs_.eof(); rs_.moveNext()) {
            const QString alias = wrap(reports::fieldText(rs_, QStringLiteral("ALIAS")), 4.25f, Regular, RowSize);
            const QString company = ModGenerale::IsBlank(rs_.fields(QStringLiteral("RAGIONE_SOCIALE")).value())
                                        ? QString()
                                        : reports::fieldText(rs_, QStringLiteral("RAGIONE_SOCIALE"));
            // Both names count for the row's height, as the list always sized its rows.
            const QString wrappedCompany = wrap(company, 9.5f, Regular, RowSize);
            const QString person = wrap(reports::personName(rs_), 9.5f, Regular, RowSize);
            // Counts only the lines after the first: a company on one line and a person on three
            // give two LineStep, even though just the company is printed.
            const float extra = LineStep * static_cast<float>(std::max({lineBreaks(alias), lineBreaks(wrappedCompany),
                                                                        lineBreaks(person)}));
            placeRow(extra);
            shadeEvenRow(extra);
            text(1.25f, y, alias, Regular, RowSize);
            text(5.75f, y, company.isEmpty() ? person : wrappedCompany, Regular, RowSize);
            text(15.75f, y, taxNumber(), Regular, RowSize);
            y -= extra;
        }
    }

private:
    // PARTITA_IVA wins over CODICE_FISCALE when both are filled; with neither, the cell stays
    // empty. The text is not wrapped and does not count for the row's height.
    QString taxNumber() const
    {
        for (const char* field : {"PARTITA_IVA", "CODICE_FISCALE"}) {
            const vb::Variant value = rs_.fields(QLatin1String(field)).value();
            if (!ModGenerale::IsBlank(value))
                return value.toString();
        }
        return {};
    }
};

// "Rubrica": one row per contact, each with its party's code.
class ContactsBook : public RegistryReport {
public:
    ContactsBook(const TypeStampaAnag& opts, ado::ForwardCursor& rs)
        : RegistryReport(Page{QStringLiteral("Rubrica"), false, 2.0f, 1.0f, 20.0f, 1.8f, 0.6f, {5.5f, 12.5f, 17.0f}},
                         opts, rs)
    {
    }

protected:
    void criteria(float& lineY) override
    {
        text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
        lineY -= LineStep;
        // The party line stands whenever the party narrows the selection,
        // also for a code typed without picking the party.
        if (ModStampaAnag::narrowsToParty(opts_)) {
            text(1.0f, lineY, QStringLiteral("> Anagrafica: ") + opts_.Alias, Regular, HeadingSize);
            lineY -= LineStep;
        }
        categoryLines(lineY);
        // kTutti and an empty type print no line. The step down comes before the text because
        // categoryLines left lineY on the last category.
        if (opts_.Tipo != kTutti && !opts_.Tipo.isEmpty()) {
            lineY -= LineStep;
            text(1.0f, lineY, QStringLiteral("> Tipo contatto: ") + opts_.Tipo, Regular, HeadingSize);
        }
    }

    void columnHeadings(float headY) override
    {
        text(3.0f, headY, QStringLiteral("Anagrafica"), Bold, HeadingSize, 2);
        text(8.75f, headY, QStringLiteral("Nome"), Bold, HeadingSize, 2);
        text(14.5f, headY, QStringLiteral("Contatto"), Bold, HeadingSize, 2);
        text(18.5f, headY, QStringLiteral("Tipo"), Bold, HeadingSize, 2);
    }

    void rows() override
    {
        for (; !rs_.eof(); rs_.moveNext()) {
            const QString alias = wrap(reports::fieldText(rs_, QStringLiteral("ALIAS")), 4.0f, Regular, RowSize);
            const vb::Variant description = rs_.fields(QStringLiteral("C_DESCRIZIONE")).value();
            const QString name =
                wrap(ModGenerale::IsBlank(description) ? QString() : description.toString(), 6.5f, Regular, RowSize);
            const QString number = wrap(reports::fieldText(rs_, QStringLiteral("NUMERO")), 4.0f, Regular, RowSize);
            // The contact type is drawn unwrapped and has no part in the height; the tallest of
            // the other three cells decides it.
            const float extra =
                LineStep * static_cast<float>(std::max({lineBreaks(alias), lineBreaks(name), lineBreaks(number)}));
            placeRow(extra);
            shadeEvenRow(extra);
            text(1.25f, y, alias, Regular, RowSize);
            text(5.75f, y, name, Regular, RowSize);
            text(12.75f, y, number, Regular, RowSize);
            text(17.25f, y, reports::fieldText(rs_, QStringLiteral("T_DESCRIZIONE")), Regular, RowSize);
            y -= extra;
        }
    }
};

QString ElencoStampa(const TypeStampaAnag& opts, const reports::BoundQuery& query)
{
    const QString routine = QStringLiteral("ModStampaAnag_ElencoStampa");
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, query, routine, QStringLiteral("Nessuna anagrafica trovata.")))
        return {};
    // Declared after the cursor, so it is destroyed first and its reference stays valid.
    RegistryList report(opts, rs);
    return report.run(routine);
}

QString RubricaStampa(const TypeStampaAnag& opts, const reports::BoundQuery& query)
{
    const QString routine = QStringLiteral("ModStampaAnag_RubricaStampa");
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, query, routine, QStringLiteral("Nessun contatto trovato.")))
        return {};
    ContactsBook report(opts, rs);
    return report.run(routine);
}

} // namespace

QString StampaAnagrafica(const TypeStampaAnag& opts)
{
    // The reports keep a reference to their options; this copy is one that later changes to opts
    // cannot reach.
    const TypeStampaAnag copy = opts;
    QString path;
    // path lives outside the lambda and is set only once a report has run, so leaving early, as
    // when no query could be built, returns an empty path.
    core::guarded(QStringLiteral("ModStampaAnag_StampaAnagrafica"), [&] {
        switch (copy.Modalita) {
        case 3:
        case 4: {
            const std::optional<reports::BoundQuery> query = CreaStringaSelezioneAnag(copy);
            if (!query) {
                ModDocumenti::MsgErrore(QStringLiteral("La modalità di pagamento scelta non è valida."));
                return;
            }
            // 4 prints the list and 3 the card, which takes the query alone.
            path = copy.Modalita == 4 ? ElencoStampa(copy, *query) : SchedaStampa(*query);
            break;
        }
        case 5:
            path = RubricaStampa(copy, CreaStringaSelezioneRubr(copy));
            break;
        // Other values print nothing and leave the path empty.
        default:
            break;
        }
    });
    return path;
}

} // namespace ModStampaAnag
