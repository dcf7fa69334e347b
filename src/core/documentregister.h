#pragma once

#include "core/query.h"
#include "core/windowmembers.h"

#include <QString>

// The document register frmGrigliaDoc as the main window and the other
// windows command it; its reload is ListWindow::CaricaDatiRs and its
// commands on the selected document are those of DocumentCommands.
class DocumentRegister {
public:
    virtual ~DocumentRegister() = default;

    // The document of the register's selected row: its FATT_ID (0 on the row
    // that stands for no document), year, account, type, and whether it is
    // an incoming document.
    struct Riga {
        long fattId = 0;
        long anno = 0;
        QString conto;
        QString tipo;
        bool entrata = false;

        bool documento() const { return fattId != 0; }
    };

    // The register's SELECT (StringSql): a query other than the one it holds
    // starts the sort again from its default keys and loads the rows.
    virtual void setQuery(const core::BoundQuery& query) { (void)query; windowmembers::missing(); }
    // The filter's criteria in words, shown above the rows.
    virtual void setDescrizioneFiltro(const QString& testo) { (void)testo; windowmembers::missing(); }
    // Whether a filter is in force (cckFiltroAttivo).
    virtual bool filtroAttivo() const { windowmembers::missing(); }
    virtual void setFiltroAttivo(bool attivo) { (void)attivo; windowmembers::missing(); }
    virtual Riga documentoSelezionato() const { windowmembers::missing(); }
    // The selected row selected again whole, after a command.
    virtual void selezionaRigaIntera() { windowmembers::missing(); }
};
