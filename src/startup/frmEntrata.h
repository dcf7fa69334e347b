#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: a name, a password, "&Entra" and "&Annulla". It only
// hands its answer back through the hidden Text1 ("ok" when confirmed) and
// hides; the login procedure reads the fields and decides.
class frmEntrata : public QWidget {
    Q_OBJECT
public:
    explicit frmEntrata(QWidget* parent = nullptr);
    ~frmEntrata() override;

    QFrame* Shape2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtLogin = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QFrame* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void answer(const QString& text);
    void buildControls();
};
