#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The information page: a title, an information text, a reminder and a
// picture, with one button "&Avanti". The first-run wizard, the first-run
// steps of the main window and the folder chooser's tip show it modally.
//
// The opener reads the answer from Text1 once the modal show returns:
// "annulla" when the user closed the page from its close box (the page then
// only hides, so the answer can still be read), anything else after
// "&Avanti". Callers compare the answer with "annulla" only.
class frmInfoSetup : public QWidget {
    Q_OBJECT
public:
    explicit frmInfoSetup(QWidget* parent = nullptr);

    QString Titolo() const { return titolo_; }
    void setTitolo(const QString& text);
    QString Info() const { return info_; }
    void setInfo(const QString& text);
    QString Ricorda() const { return ricorda_; }
    void setRicorda(const QString& text);

    QLabel* lblTitolo = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblRicorda = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setLabelText(QLabel* label, const QString& text);
    void arrangeLabels();

    QString titolo_;
    QString info_;
    QString ricorda_;
};
