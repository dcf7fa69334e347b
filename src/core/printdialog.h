#pragma once

#include "core/windowmembers.h"
#include "platform/vb/date.h"

#include <QString>
#include <array>
#include <optional>

// What the main window presets on the print dialog for the window the user
// is looking at, one record per family; each page applies its own over the
// defaults its set-up gave it.

// The documents page on one document: print it (outgoing) or list it
// (incoming), its kind, account, number and date. fattId names the document
// (0: none), so that the page follows a later change of its number, date or
// account.
struct DocumentPrintPreset {
    long fattId = 0;
    bool outgoing = true;
    QString tipo;        // "P", "B", "F", "O", "N" or "R"
    QString contoId;
    QString numero;
    vb::Date data;
};

// The registry reports on one party: the report option (3 the registry card,
// 5 the contacts), the party's code and, when known, its categories
// (client, supplier, carrier, staff, other) as ticks.
struct PartyPrintPreset {
    int option = 3;
    QString alias;                                // empty: every party
    std::optional<std::array<bool, 5>> categories;
};

// One period of the payments page: its kind (the combo's index) and dates.
struct PeriodPreset {
    int kind = 0;
    vb::Date from;
    vb::Date to;
};

// The payments page as the payment filter stands; an unset field leaves the
// page's own value.
struct PaymentPrintPreset {
    std::optional<int> direction;                 // 0 outgoing, 1 incoming
    std::optional<std::array<bool, 2>> kinds;     // invoice, receipt
    std::optional<QString> holderId;              // the filter's party id; empty alias when not set
    QString holderCode;                           // the filter's party code, with holderId
    std::optional<QString> contoId;               // nullopt: every account
    QString numero;
    PeriodPreset documentPeriod;
    PeriodPreset duePeriod;
    PeriodPreset paymentPeriod;
    QString meansId;
    std::optional<int> stateIndex;                // position in the payment-state list
};

// The kept print dialog frmStampe.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;

    // The print family: "doc" (or empty) documents, "cli" clients and
    // suppliers, "pag" payments, "arc" archives and tables, "anag" the
    // registry's report, "tab" unchanged. Set before the dialog is shown.
    virtual void setTipoStampa(const QString& family) { (void)family; windowmembers::missing(); }

    // The presets of the families' pages, applied after setTipoStampa.
    virtual void presetDocument(const DocumentPrintPreset& preset) { (void)preset; windowmembers::missing(); }
    virtual void presetParty(const PartyPrintPreset& preset) { (void)preset; windowmembers::missing(); }
    virtual void presetPayments(const PaymentPrintPreset& preset) { (void)preset; windowmembers::missing(); }
    // The report option of the archives and tables page (0 articles ... 12).
    virtual void presetOption(int option) { (void)option; windowmembers::missing(); }
};
