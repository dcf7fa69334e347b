#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;
class frmStampe;

// The report options of the "Archivi & Tabelle" tab: one group of thirteen,
// "Archivi" (articles, articles with turnover, free descriptions, registry
// card, registry list, contacts) and "Tabelle" (the seven code tables). Each
// report belongs to one print family and its page: 0 to 2 "arc", 3 to 5
// "anag", 6 to 12 "tab". Choosing a report shows its family's page for it.
class ArchiveChoice : public QObject {
public:
    static constexpr int Count = 13;

    explicit ArchiveChoice(frmStampe& dialog);

    // The family of the report option.
    static QString familyOf(int option);
    // The option selected, -1 when none is.
    int selected() const;
    // Selects option and shows its page, also when it was selected already.
    void select(int option);
    // The page of the chosen report: the dialog's family, print kind and page.
    void optTipoStampaArc_Click(int option);
    // The options 0 to last, in the order Tab visits them.
    QList<QWidget*> tabStops(int last) const;

    QGroupBox* frTipoStampaArc = nullptr;
    QLabel* lblArchivi = nullptr;
    QLabel* lblTabelle = nullptr;
    std::array<QRadioButton*, Count> optTipoStampaArc{};

private:
    frmStampe& dialog_;
};
