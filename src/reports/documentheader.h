#pragma once

#include "reports/printconventions.h"
#include "reports/printoptions.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <map>

class clsPDF;

// The header drawn at the top of every page of a printed document: the
// letterhead logo and text, the parties, place and date, the title with the
// printed number and the lines of the kind; it starts the page.
namespace reports {

// A field of the document row as printed text (Null, Empty, blanks: "").
QString documentField(const ado::Recordset& row, const QString& name);

// The address of one party snapshot of a document row (prefix "" holder,
// "D_" destination, "V_" carrier): name, office, street with number, postcode
// with city, province and a country other than Italy, parts joined by
// separator. The city needs a postcode, province and country a city. The name
// comes first always when nameAlways, else only when TIPO_ANAG is given.
QString partyAddress(const ado::Recordset& row, const QString& prefix, const QString& separator, bool nameAlways);

// "VAT number - tax code", or the one given, or nothing.
QString taxNumbers(const ado::Recordset& row, const QString& prefix);

// The document's number as its account shows it (with the account code before
// or after it, by the account's separator), or the bare number when the
// account is hidden or has no row for the document's year.
QString printedNumber(const ado::Recordset& row);

// The printed numbers of one print file: each account's rule for a year is
// read once, not on every page of every document.
class PrintedNumbers {
public:
    QString of(const ado::Recordset& row);

private:
    struct Rule {
        bool visible = false;   // false also when the account has no row for the year
        bool accountFirst = false;
        QString separator;
    };
    std::map<std::pair<QString, QString>, Rule> rules_;   // by account and year
};

// The logo pictures of one print file, read from the database into memory and
// registered once each; a logo id without a row of its own takes the default
// logo, or none.
class LogoImages {
public:
    explicit LogoImages(clsPDF& pdf) : pdf_(pdf) {}

    struct Image {
        QString name;   // empty: no picture
        PictureSize size;
    };
    // Registers the picture of logoId when it is not yet in the file. Call
    // between pages.
    const Image& prepare(long logoId);

private:
    clsPDF& pdf_;
    std::map<long, Image> images_;
    int counter_ = 0;
};

// What a page header needs of the job.
struct HeaderContext {
    clsPDF& pdf;
    PageNumbering& pages;
    LogoImages& logos;
    PrintedNumbers& numbers;
    const TypeStampaDoc& options;
};

// Starts the next page of an invoice, credit note, quote, order or receipt
// (kind: its type letter) and draws its header at font size 10; returns the
// y of the rule above the line table.
float documentHeader(HeaderContext& context, const ado::Recordset& row, const QString& kind);

// The same for a transport document, with its own header.
float transportHeader(HeaderContext& context, const ado::Recordset& row);

} // namespace reports
