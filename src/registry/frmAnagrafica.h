#pragma once

#include "core/FinestraElenco.h"
#include "core/documentcommands.h"

#include <QElapsedTimer>
#include <QPointer>

class frmModAnag;

// The registry list: the parties of one category (the opener's query), found
// by name as the user types, opened in the entry editor, deleted after the
// linked-documents warning; their documents, payments and contacts; and the
// one registry picker of the program, whose pick carries the party's id.
class frmAnagrafica : public FinestraElenco, public DocumentCommands {
    Q_OBJECT
public:
    explicit frmAnagrafica(QWidget* parent = nullptr);

    void NuovoRecord() override;
    void Modifica() override;
    void Elimina() override;
    bool ExistDocCollegati();
    // The documents and the instalments of the selected party, also asked
    // by the main window's Anagrafica menu.
    void VisDocColl() override;
    void VisPag() override;
    void ApriCategorie();

    // The entry editor this list opened last, while it is open.
    frmModAnag* editorAnagrafica() const;

protected:
    QString testoRiga(const ado::Recordset& rs) const override;
    QString chiaveRecord() override;
    void emettiScelta(QWidget* taker) override;
    bool toolbarIstanza(const QString& key) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void tastoSullaGriglia(QChar typed) override;

private:
    // The ANA_ID of the party of the current row; 0 when there is none.
    long anaIdCorrente();
    void apriEditore(long anaId);

    QPointer<frmModAnag> editor_;
    // The characters typed on the grid in quick succession, and when the
    // last one came.
    QString digitato_;
    QElapsedTimer ultimoTasto_;
};
