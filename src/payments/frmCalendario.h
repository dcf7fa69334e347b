#pragma once

#include "core/instalmentdialogs.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
namespace widgets {
class MonthView;
}

// The date picker of a payment: a double click on a day or Enter answers
// that day in Text1 and hides the window; closing it answers "annulla".
class frmCalendario : public QWidget, public InstalmentDialog {
    Q_OBJECT
public:
    explicit frmCalendario(QWidget* parent = nullptr);
    ~frmCalendario() override;

    void setDataIniziale(vb::Date day) override;
    bool confermato() override;
    std::optional<vb::Date> dataScelta() override;

    widgets::MonthView* mvwCalendario = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void scegli(const QDate& day);
};
