#pragma once

#include "core/query.h"
#include "core/windowmembers.h"
#include "platform/vb/date.h"

#include <optional>

// The two kept filters, the document filter frmDocFiltro and the payment
// filter frmPagFiltro: loaded hidden with the main window and kept until it
// closes; the main window's presets fill them and read back their SELECT.
class FilterDialog {
public:
    virtual ~FilterDialog() = default;

    // Puts the kept settings back to their defaults.
    virtual void CancellaImpostazioni() { windowmembers::missing(); }
    // The kept settings into the controls, and back.
    virtual void RipristinaImpostazioni() { windowmembers::missing(); }
    virtual void SalvaImpostazioni() { windowmembers::missing(); }
    // The SELECT of the list that the filter fills, and its description.
    virtual QString CreaStringaFiltro() { windowmembers::missing(); }
    virtual QString CreaStringaLabel() { windowmembers::missing(); }
    // Saves the settings, hides the dialog and opens the list on the SELECT.
    virtual void AttivaFiltro() { windowmembers::missing(); }
    // The document filter: collapses every section, opens the anomaly
    // section.
    virtual void Rimpicciolisci(bool collapse) { (void)collapse; windowmembers::missing(); }
    virtual void VisLsvwAnom() { windowmembers::missing(); }

    // The document filter's SELECT with its values bound, built from the
    // controls as they stand.
    virtual core::BoundQuery CreaQueryFiltro() { windowmembers::missing(); }
    // The document filter's controls preset by the main window for the
    // register of one type, account and period: the two directions always;
    // an empty type or account, and a date not given, leave their control
    // as it is; a type or account that is not listed selects "**Tutti**".
    struct PresetDocumenti {
        bool entrata = true;
        bool uscita = true;
        QString tipo;   // a type code, F, N, R, B, P or O
        QString conto;
        std::optional<vb::Date> dal, al;
    };
    virtual void preimpostaDocumenti(const PresetDocumenti& preset)
    {
        (void)preset;
        windowmembers::missing();
    }

    // The payment filter's controls preset by the main window for the list
    // a command opens (a document's, a party's instalments, the schedule).
    // What is not given keeps what the reset put there.
    struct RigaDataPreset {
        bool tutte = false;                        // the row's "Tutte" box
        QString periodo = QStringLiteral("Per Anno");
        vb::Date dal, al;
    };
    struct PresetPagamenti {
        std::optional<int> movimento;              // 0 "Entrate", 1 "Uscite"
        int tipoDoc = 2;                           // 0 "Fatture", 1 "Ricevute fiscali", 2 "Tutti"
        std::optional<RigaDataPreset> dataDoc;
        std::optional<RigaDataPreset> dataScad;
        long anaId = 0;                            // above 0: that party only
        std::optional<QString> conto;              // an account, as listed
        std::optional<QString> numero;             // a document number
        std::optional<int> statoPag;               // an option of the payment state
    };
    virtual void preimpostaPagamenti(const PresetPagamenti& preset)
    {
        (void)preset;
        windowmembers::missing();
    }

    // The payment filter's criteria as its controls stand, read by the main
    // window to preset the print dialog's payments page. An option group
    // with no option checked gives nullopt; a "Tutti"/"Tutte" box ticked
    // means every value of its row, whatever its input holds.
    struct PeriodoCriteri {
        bool tutte = true;                         // the row's "Tutte" box
        int tipo = 0;                              // 0 "Per Anno", 1 "Per Mese", 2 "Per Data"
        // The row's dates; with "Tutte" ticked, the widest range its date
        // boxes take. A box without a date gives the zero date.
        vb::Date dal, al;
    };
    struct CriteriPagamenti {
        std::optional<int> movimento;              // 0 "Entrate", 1 "Uscite", 2 "Tutte"
        std::optional<int> tipoDoc;                // 0 "Fatture", 1 "Ricevute fiscali", 2 "Tutti"
        bool tuttiClienti = true;
        QString anaId;                             // the party's id, as the filter holds it
        QString alias;                             // the party's code, as the filter holds it
        bool tuttiConti = true;
        QString conto;                             // the account's text
        bool tuttiNumeri = true;
        QString numero;
        PeriodoCriteri dataDoc;
        PeriodoCriteri dataScad;
        PeriodoCriteri dataPag;
        bool tuttiMezzi = true;
        QString mezPagId;                          // the means' id, as typed or picked
        std::optional<int> statoPag;               // 0 "Qualunque" .. 7, in the filter's order
    };
    virtual CriteriPagamenti criteriPagamenti() const { windowmembers::missing(); }

    // An account's code changed from prima to dopo: the filter's account,
    // chosen in its controls or kept in its settings, takes the new code
    // when it named the old one. True when it did.
    virtual bool rinominaConto(const QString& prima, const QString& dopo)
    {
        (void)prima;
        (void)dopo;
        windowmembers::missing();
    }
};

namespace core {

struct DataChange;

// The query of a list fed by the kept filter tagged filterTag, after change:
// when change renames an account the filter names, the filter takes the new
// code, and a list that showed the filter's selection (query) shows its new
// one, whose description comes in description. Otherwise query itself.
BoundQuery followFilter(const DataChange& change, const QString& filterTag, const BoundQuery& query,
                        QString& description);

} // namespace core
