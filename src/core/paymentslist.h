#pragma once

#include "core/query.h"
#include "core/windowmembers.h"
#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <optional>
#include <vector>

// The payments list frmPagamenti (instalments and schedule), as the main
// window commands it; its reload is CaricaDatiRs of ListWindow.

// The instalment of the list's selected row, as the commands on it read it.
struct RataSelezionata {
    long pagId = 0;                 // 0: the row of a document without instalments
    long docId = 0;                 // 0: no row, or the list is empty
    QString movimento;              // "E" outgoing document, "U" incoming
    QString tipoDoc;
    QString contoDoc;
    std::optional<vb::Date> dataDoc;
    vb::Currency totaleDoc;
    std::optional<vb::Date> dataScad;
    vb::Currency importoScad;       // as stored, not rounded
    QString tipoScad;
    bool conDataPag = false;        // a payment date is shown
    QString mezPag;
    QString contoBancario;
    QString note;
};

// One instalment of a split, as its dialog lists it.
struct NuovaRata {
    vb::Date dataScad;
    vb::Currency importo;
    QString tipo;
};

class PaymentsList {
public:
    virtual ~PaymentsList() = default;

    // The list's query with its bound values; a query that differs from the
    // one it holds resets the sort and reloads.
    virtual void setQuery(const core::BoundQuery& query) { (void)query; windowmembers::missing(); }
    // The description of the filter shown above the list.
    virtual void setDescrizioneFiltro(const QString& text) { (void)text; windowmembers::missing(); }
    // Whether a filter is in force (the filter buttons follow it).
    virtual bool filtroAttivo() const { windowmembers::missing(); }
    virtual void setFiltroAttivo(bool attivo) { (void)attivo; windowmembers::missing(); }
    // The selected row.
    virtual RataSelezionata rataSelezionata() { windowmembers::missing(); }
    // Selects the row of instalment pagId / the first row of a document;
    // false when the list does not show it.
    virtual bool selezionaRata(long pagId) { (void)pagId; windowmembers::missing(); }
    virtual bool selezionaDocumento(long docId, const QString& movimento)
    {
        (void)docId;
        (void)movimento;
        windowmembers::missing();
    }

    // Deletes the selected instalment after its own checks.
    virtual void EliminaRata() { windowmembers::missing(); }
    // Pays (true) or cancels the payment of (false) the selected instalment.
    virtual void Paga(bool pay) { (void)pay; windowmembers::missing(); }
    // Replaces the selected instalment with rows.
    virtual void SalvaRateizzazione(const std::vector<NuovaRata>& rows) { (void)rows; windowmembers::missing(); }
    // Merges the selected instalment into instalment targetId.
    virtual void SalvaUnificazione(long targetId) { (void)targetId; windowmembers::missing(); }
};
