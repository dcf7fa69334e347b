#pragma once

#include "core/FinestraElenco.h"

class SchedaArticolo;

// The lists of ARTICOLI rows with their editor: articles and free
// descriptions. New opens the editor on an empty row, Modifica on the row of
// the selected code; an open editor is only brought forward.
class ElencoArticoli : public FinestraElenco {
    Q_OBJECT
public:
    void NuovoRecord() override;
    void Modifica() override;

protected:
    ElencoArticoli(const IstanzaElenco& istanza, QString captionNuovo, QString captionModifica, QWidget* parent);
    virtual SchedaArticolo* creaScheda() = 0;
    FinestraScheda* creaEditor() override;

private:
    void apri(const QString& caption, const QString& mode, const QString& code);

    QString captionNuovo_;
    QString captionModifica_;
};
