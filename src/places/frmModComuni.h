#pragma once

#include "core/FinestraScheda.h"
#include "core/defaultplace.h"
#include "core/placerows.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

// The place editor: one country, region, province or municipality, created
// ("ins") or changed ("mod"). One frame per level, top down; the frames
// above the edited level show its parent places and cannot be changed, the
// frames below it are cut off. A changed code is carried to the places below
// in the same transaction as the place itself. After each level saved the
// editor raises ModComuni, on which the places window refills that level.
class frmModComuni : public FinestraScheda {
    Q_OBJECT
public:
    explicit frmModComuni(QWidget* parent = nullptr);

    // Sets the editor up for level (0 country, 1 region, 2 province, 3
    // municipality) with the places window's selection: the codes of the
    // selected country, region and province and the municipality's name and
    // postal code. The edited level's own code (or name and postal code) is
    // taken only when mod; the mode is set before.
    void apri(int level, bool mod, const QString& paese, const QString& regione, const QString& provincia,
              const QString& nome, const QString& cap);

    QString SiglaPaese() const { return sigle_[0]; }
    QString SiglaRegione() const { return sigle_[1]; }
    QString SiglaProvincia() const { return sigle_[2]; }
    QString NomeComune() const { return nomeComune_; }
    QString CapComune() const { return capComune_; }

    // Copies the stored codes into the boxes with their places' names.
    void InsDatiNeiCampi();
    // The name of the place the code boxes show ("Paese", "Regione",
    // "Provincia"); empty when there is none.
    QString DecodeSiglaLuogo(const QString& level) const;
    // Checks and saves every changed level, then closes; a refused level
    // keeps the window open as typed.
    void Salva() override;
    // Any level changed, and a user who may change data.
    bool ControllaDatiDaSalvare() const;

    QString chiaveMostrata() const override { return nomeComune_; }

    // HeldData: the place stored (a new one holds nothing stored yet) and the
    // places above it, which its save names: a change of any of them reaches
    // the editor.
    bool holds(const core::DataChange& change) const override;
    QList<core::RecordRef> pointsAt() const override;

    QGroupBox* frPaese = nullptr;
    QGroupBox* frRegione = nullptr;
    QGroupBox* frProvincia = nullptr;
    QGroupBox* frComune = nullptr;
    QLineEdit* txtSigla_Paese = nullptr;
    QLineEdit* txtNome_Paese = nullptr;
    QLineEdit* txtSigla_Regione = nullptr;
    QLineEdit* txtNome_Regione = nullptr;
    QLineEdit* txtSigla_Provincia = nullptr;
    QLineEdit* txtNome_Provincia = nullptr;
    QLineEdit* txtNome_Comune = nullptr;
    QLineEdit* txtCap = nullptr;
    QCheckBox* cckCapitale = nullptr;
    QCheckBox* cckCittaStato = nullptr;
    QCheckBox* cckCapoluogoRegione = nullptr;
    QCheckBox* cckCapoluogoProvincia = nullptr;

signals:
    // value: the code saved (a municipality's name); level: "PA", "R", "P", "C".
    void ModComuni(const QString& value, const QString& level);

protected:
    bool primaAttivazione() override;
    bool chiedeSalvataggio() const override;
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
    // The places above the one edited are stored, and the place itself when
    // the editor changes one.
    bool recordPresente() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* cornice(const QString& name, const QString& caption, int top, int height);
    // Saves level n; false when refused or failed (told the user).
    bool salvaLivello(int n);
    // The place as the boxes hold it: the codes, the town's name and postal code.
    core::Comune scritto() const;
    void scriviLivello(int n, bool mod);
    void cambia(int n);
    // Before a save: a place above the edited one that is gone closes the
    // editor after a message; the place edited, gone, is stored again or the
    // editor closes, as the user chooses. False when the save must not go on.
    bool luoghiPresenti();
    // The municipality the editor was opened on (changed: as last saved).
    core::Comune comuneAperto() const;
    // The key of the place of level n the editor was opened on (changed: as
    // last saved), as the settings name places.
    core::ChiaveLuogo chiaveAperta(int n) const;

    int livello_ = 3;
    QString sigle_[3];
    QString nomeComune_;
    QString capComune_;
    bool cambiato_[4] = {false, false, false, false};
    bool chiudendo_ = false;
};
