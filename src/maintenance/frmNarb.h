#pragma once

#include <QWidget>

class QLabel;

// The modal window about the program's maker: logo and contact data, with
// the e-mail address and the web site as links.
class frmNarb : public QWidget {
    Q_OBJECT
public:
    explicit frmNarb(QWidget* parent = nullptr);
    ~frmNarb() override;

    QLabel* Image1 = nullptr;
    QLabel* Label7 = nullptr;   // the e-mail address
    QLabel* Label9 = nullptr;   // the web site

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Label7_Click();
    void Label9_Click();
};
