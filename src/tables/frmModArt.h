#pragma once

#include "core/FinestraScheda.h"
#include "platform/ado/recordset.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The article editor: one row of ARTICOLI of TIPOLOGIA 0 (code, category,
// description, price, VAT rate and printed code), opened by the article list
// for a new article ("ins") or on an existing one ("mod").
class frmModArt : public FinestraScheda {
    Q_OBJECT
public:
    explicit frmModArt(QWidget* parent = nullptr);

    // The code of the article shown (empty for a new one): its row is read.
    void setArtID(const QString& code);
    QString artID() const { return artId_; }

    void CaricaRsArt();
    // Copies the row into the fields; false when it could not be read.
    bool InsDatiArt();
    void Nuovo() { NuovoArt(); }
    void Salva() override;
    void NuovoArt();
    // Writes the fields into the row; false (reported) when the write failed.
    bool SalvaArt();
    // Another article (TIPOLOGIA 0) has the typed code; nothing when the
    // check itself failed (reported).
    std::optional<bool> ControllaArtID();

    QString chiaveMostrata() const override;

    QGroupBox* frArt = nullptr;
    QComboBox* cmbCategoria = nullptr;
    QLineEdit* txtArt_ID = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtDescrizione = nullptr;
    QGroupBox* frPrezzo = nullptr;
    QLineEdit* cmbIva = nullptr;
    QLineEdit* txtPrezzo = nullptr;

protected:
    bool primaAttivazione() override;
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
    void chiudiRecordset() override;
    void campoLasciato(QWidget* field) override;

private:
    void buildControls();

    ado::Recordset rsArt_;
    QString artId_;
};
