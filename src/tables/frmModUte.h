#pragma once

#include "core/FinestraScheda.h"
#include "core/numberboxes.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The user editor: the login, the password typed twice and the level 0 to 3
// of one user of UTENTI. The password is stored as a salted hash (the one
// the login checks) and never shown: changing a user, both password boxes
// start empty, and left empty they keep the password.
class frmModUte : public FinestraScheda {
    Q_OBJECT
public:
    explicit frmModUte(QWidget* parent = nullptr);

    // The login of the user edited as it was when the editor opened; empty
    // for a new user.
    QString Login() const { return login_; }
    void setLogin(const QString& login) { login_ = login; }
    // Stores the mode and fills the fields for it.
    void setOperazione(const QString& mode) override;
    void ImpostaCampi();
    void Salva() override;
    // Leaves without a question.
    void EsciSenzaSalvare() override;

    QString chiaveMostrata() const override { return login_; }
    // HeldData: the user shown; not while its own save changes the rights
    // of the user logged in, which is the change itself.
    bool holds(const core::DataChange& change) const override;

    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtPassword[2] = {nullptr, nullptr};
    QComboBox* cmbLivello = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* FrHide = nullptr;
    core::NumberBox* txtUte_ID = nullptr;

protected:
    bool scritturaConsentita() override;
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;

private:
    void cmbLivello_Click();
    bool controlli();
    void scrivi();
    // The user shown is the user logged in.
    bool isLoggedIn() const;

    QString login_;
    bool cambiaLivello_ = false;   // the save is changing the level of the user logged in
};
