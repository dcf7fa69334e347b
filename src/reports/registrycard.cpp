/*
 * Prints one card per party. The cursor's rows are first gathered into a Card, a plain value with
 * the party's data, addresses, contacts and products, and only then is that card drawn, so the
 * drawing code never touches the cursor. Drawing goes down the page through the inherited y, which
 * each block lowers by the space it used: the order of the calls is the layout. Rows of one party
 * must follow one another, since a change of ANA_ID ends the card.
 */
#include "reports/registrycard.h"

#include "core/sqlliterals.h"
#include "reports/partytexts.h"

#include <vector>

namespace ModStampaAnag {

namespace {

using reports::ReportSkeleton;

struct CardContact {
    QString name;
    QString number;
    QString kind;
};

struct CardAddress {
    QString type, office, street, houseNumber, city, province, region, country;
    std::vector<CardContact> contacts;
};

struct CardProduct {
    QString id;
    QString name;
};

// One party with everything its card prints, gathered from its rows.
struct Card {
    QString alias, name, vatNumber, taxCode, categories, paymentTerms, discount;
    std::vector<CardAddress> addresses;
    std::vector<CardContact> ownContacts;
    std::vector<CardProduct> products;
};

QString unlessBlank(const ado::ForwardCursor& rs, const QString& field)
{
    const vb::Variant value = rs.fields(field).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

bool flag(const ado::ForwardCursor& rs, const char* field)
{
    const vb::Variant value = rs.fields(QLatin1String(field)).value();
    return !value.isNull() && !value.isEmpty() && value.toBool();
}

// Null and empty values become 0, which readCard takes as "no such record in this row".
long idOf(const ado::ForwardCursor& rs, const char* field)
{
    const vb::Variant value = rs.fields(QLatin1String(field)).value();
    return value.isNull() || value.isEmpty() ? 0 : value.toLong();
}

void readParty(const ado::ForwardCursor& rs, Card& card)
{
    card.alias = reports::fieldText(rs, QStringLiteral("ALIAS"));
    card.name = reports::listedName(rs);
    card.vatNumber = unlessBlank(rs, QStringLiteral("PARTITA_IVA"));
    card.taxCode = unlessBlank(rs, QStringLiteral("CODICE_FISCALE"));
    card.categories = reports::Categories{flag(rs, "ISCLIENTE"), flag(rs, "ISFORNITORE"), flag(rs, "ISVETTORE"),
                                          flag(rs, "ISPERSONALE"), flag(rs, "ISALTRO")}
                          .names()
                          .join(QStringLiteral(", "));
    const QString terms = unlessBlank(rs, QStringLiteral("MODPAG_ID"));
    // A blank id gives an empty text even if a description is there; id 30 with the description
    // "Bonifico" gives "30 - Bonifico".
    card.paymentTerms =
        terms.isEmpty() ? QString()
                        : terms + QStringLiteral(" - ") + reports::fieldText(rs, QStringLiteral("MODPAG_DESCRIZIONE"));
    const QString discount = unlessBlank(rs, QStringLiteral("SCONTO"));
    card.discount = (discount.isEmpty() ? QStringLiteral("0") : discount) + QLatin1Char('%');
}

CardContact contactOf(const ado::ForwardCursor& rs)
{
    return {unlessBlank(rs, QStringLiteral("C_DESCRIZIONE")), reports::fieldText(rs, QStringLiteral("C_NUMERO")),
            reports::fieldText(rs, QStringLiteral("C_TIPO"))};
}

CardAddress addressOf(const ado::ForwardCursor& rs)
{
    // Filled by position, so the order must match CardAddress. The last {} is the empty contact
    // list, which readCard fills from later rows.
    return {reports::fieldText(rs, QStringLiteral("R_TIPO")),      unlessBlank(rs, QStringLiteral("R_UFFICIO")),
            unlessBlank(rs, QStringLiteral("R_INDIRIZZO")),        unlessBlank(rs, QStringLiteral("R_NCIVICO")),
            unlessBlank(rs, QStringLiteral("R_CITTA")),            unlessBlank(rs, QStringLiteral("R_PROVINCIA")),
            unlessBlank(rs, QStringLiteral("R_REGIONE")),          unlessBlank(rs, QStringLiteral("R_PAESE")),
            {}};
}

class RegistryCard : public ReportSkeleton {
public:
    explicit RegistryCard(ado::ForwardCursor& rs)
        : ReportSkeleton(cardPage()), rs_(rs)
    {
    }

protected:
    float headingsGap(bool) const override { return 0.0f; }
    void columnHeadings(float) override {}

    void rows() override
    {
        bool first = true;
        while (!rs_.eof()) {
            // readCard already moves the cursor to the next party, so a moveNext() in this loop
            // would skip rows.
            const Card card = readCard();
            if (!first)
                startGroup(false);
            first = false;
            printCard(card);
        }
    }

private:
    static Page cardPage()
    {
        Page page;
        page.title = QStringLiteral("Scheda anagrafica");
        page.frameRight = 0.0f;   // a card has boxes of its own, no frame
        page.numberPerGroup = true;
        return page;
    }

    // The rows of the party the recordset stands on, leaving it on the next party's first row.
    Card readCard()
    {
        Card card;
        // Id and party data are taken before the loop moves the cursor. The first pass matches the
        // id just read, so each call consumes at least one row.
        const long party = idOf(rs_, "ANA_ID");
        readParty(rs_, card);
        for (; !rs_.eof() && idOf(rs_, "ANA_ID") == party; rs_.moveNext()) {
            const long address = idOf(rs_, "R_REC_ID");
            const long contact = idOf(rs_, "C_RUBR_ID");
            const long product = idOf(rs_, "P_PROD_ID");
            // The ids tell what a row holds, and the order of the tests matters. A product id
            // makes it a product whatever the other ids are; address 0 with contact 5 is a contact
            // of the party; address 4 with contact 0 is an address; address 4 with contact 5 joins
            // the address added last, so an address's own row must come before its contacts. A row
            // with all three at 0 adds nothing.
            if (product != 0)
                card.products.push_back({QString::number(product), reports::fieldText(rs_, QStringLiteral("P_DESCRIZIONE"))});
            else if (address == 0 && contact != 0)
                card.ownContacts.push_back(contactOf(rs_));
            else if (address != 0 && contact == 0)
                card.addresses.push_back(addressOf(rs_));
            else if (address != 0 && !card.addresses.empty())
                card.addresses.back().contacts.push_back(contactOf(rs_));
        }
        return card;
    }

    void printCard(const Card& card)
    {
        partyData(card);
        preferences(card);
        bool afterBareAddress = false;
        for (const CardAddress& address : card.addresses) {
            addressBlock(address);
            afterBareAddress = address.contacts.empty();
            if (!afterBareAddress)
                contactsTable(QStringLiteral("CONTATTI"), address.contacts);
        }
        // addressBlock leaves y 0.6 below its box, so a dashed rule at y + 0.6 would lie on the
        // box's bottom edge; one LineStep parts them. A table leaves y 1.0 below its box, so there
        // the rule is already clear.
        if (afterBareAddress)
            y -= LineStep;
        if (!card.ownContacts.empty()) {
            dashedRule(1.0f, y + 0.6f, 20.0f, y + 0.6f);
            contactsTable(QStringLiteral("ALTRI CONTATTI"), card.ownContacts);
        }
        if (!card.products.empty()) {
            dashedRule(1.0f, y + 0.6f, 20.0f, y + 0.6f);
            productsTable(card.products);
        }
    }

    void partyData(const Card& card)
    {
        labelled(1.0f, y, QStringLiteral("Codice/Alias: "), card.alias);
        y -= LineStep;
        const QString label = QStringLiteral("Denominazione: ");
        // Wrapped before drawing because the breaks also give the height: a name on three lines
        // has two breaks and lowers y by three LineStep.
        const QString name = wrap(card.name, 16.0f, Regular, HeadingSize);
        labelled(1.0f, y, label, name);
        y -= LineStep * static_cast<float>(lineBreaks(name)) + LineStep;
        QString tax = card.vatNumber + QLatin1Char(' ');
        if (!card.taxCode.isEmpty())
            tax += (card.vatNumber.isEmpty() ? QString() : QStringLiteral(" - ")) + card.taxCode;
        labelled(1.0f, y, QStringLiteral("P. Iva/Cod. fisc.: "), tax);
        y -= 1.0f;
    }

    void preferences(const Card& card)
    {
        // Kept because the box is drawn last, when y has reached its bottom: the height top - y
        // grows with each extra line of the terms.
        const float top = y - 0.1f;
        text(1.0f, y, QStringLiteral("PREFERENZE"), Bold, HeadingSize);
        y -= 0.6f;
        labelled(1.2f, y, QStringLiteral("Categoria di appartenenza: "), card.categories);
        y -= LineStep;
        const QString terms = wrap(card.paymentTerms, 14.0f, Regular, HeadingSize);
        labelled(1.2f, y, QStringLiteral("Modalità di pagamento: "), terms);
        y -= LineStep * static_cast<float>(lineBreaks(terms)) + LineStep;
        labelled(1.2f, y, QStringLiteral("Sconto personale: "), card.discount);
        y -= 0.2f;
        box(1.0f, y, 19.0f, top - y);
        y -= 1.0f;
    }

    void addressBlock(const CardAddress& address)
    {
        // The block takes 2.1 below its title: it moves whole to the next page.
        ensureRoom(y - 2.1f);
        dashedRule(1.0f, y + 0.6f, 20.0f, y + 0.6f);
        text(1.0f, y, QStringLiteral("RECAPITO"), Bold, HeadingSize);
        // Read after ensureRoom, since a move to the next page changes y.
        const float top = y - 0.1f;
        y -= 0.6f;
        labelled(1.2f, y, QStringLiteral("Tipo: "), address.type);
        y -= LineStep;
        labelled(1.2f, y, QStringLiteral("Ufficio: "), address.office);
        y -= LineStep;
        labelled(1.2f, y, QStringLiteral("Indirizzo: "),
                 address.street + (address.houseNumber.isEmpty() ? QString() : QStringLiteral(" n° ") + address.houseNumber));
        y -= LineStep;
        placeLine(address);
        y -= LineStep;
        box(1.0f, y, 19.0f, top - y);
        y -= 0.6f;
    }

    // "Città: " and the codes of province, region and country, each value
    // 0.3 apart from the next label.
    void placeLine(const CardAddress& address)
    {
        const std::pair<QString, QString> parts[] = {{QStringLiteral("Città: "), address.city},
                                                     {QStringLiteral(" Prov.: "), address.province},
                                                     {QStringLiteral(" Reg.: "), address.region},
                                                     {QStringLiteral(" Paese: "), address.country}};
        // The width used so far. Labels are measured in Bold and values in Regular, as they are
        // drawn, or the next part would be misplaced. An empty value still prints its label.
        float offset = 0.0f;
        bool firstPart = true;
        for (const auto& [label, value] : parts) {
            if (!firstPart)
                offset += 0.3f;
            firstPart = false;
            text(1.2f + offset, y, label, Bold, HeadingSize);
            offset += width(label, Bold, HeadingSize);
            text(1.2f + offset, y, value, Regular, HeadingSize);
            offset += width(value, Regular, HeadingSize);
        }
    }

    // A table's title and headings need the room of its first row too, so
    // that no page ends with an empty table.
    void tableTop(const QString& title, float firstExtra, float& top, const std::vector<std::pair<QString, float>>& headings)
    {
        // The 1.2 is the two steps of 0.6 below, title to headings and headings to first row;
        // firstExtra extends the room to the last line of that row.
        ensureRoom(y - 1.2f - firstExtra);
        text(1.0f, y, title, Bold, HeadingSize);
        top = y - 0.1f;
        y -= 0.6f;
        for (const auto& [heading, x] : headings)
            text(x, y, heading, Bold, HeadingSize);
        y -= 0.6f;
    }

    // Runs after the rows, for only then is y the bottom of the table. With the title at 20.0, top
    // is 19.9, the headings stand at 19.4, the line under them at 19.2 and the first row at 18.8.
    void closeTable(float top, std::initializer_list<float> columnRules)
    {
        box(1.0f, y, 19.0f, top - y);
        rule(1.0f, top - 0.7f, 20.0f, top - 0.7f);
        for (float x : columnRules)
            rule(x, top, x, y);
    }

    // Rows of a card table: each moves whole to the next page, where the
    // table starts again with its title and headings.
    template <class Item, class Draw>
    void tableRows(const QString& title, const std::vector<Item>& items, const std::vector<std::pair<QString, float>>& headings,
                   std::initializer_list<float> columnRules, Draw&& wrapped)
    {
        // items must not be empty, or closeTable would run with top still 0; printCard checks each
        // list before it asks for a table.
        float top = 0.0f;
        int row = 0;
        for (const Item& item : items) {
            const auto cells = wrapped(item);
            // The height below the first line, set by the tallest cell: cells with 0, 2 and 1
            // breaks give two LineStep.
            float extra = 0.0f;
            for (const auto& cell : cells)
                extra = std::max(extra, LineStep * static_cast<float>(lineBreaks(cell.first)));
            if (row == 0) {
                tableTop(title, extra, top, headings);
            } else if (y - extra <= page().bottomLimit) {
                // The grid is closed while y still belongs to the old page. row goes back to 0
                // because it counts the rows under the current headings, so the shading starts
                // afresh with them.
                closeTable(top, columnRules);
                breakPage();
                tableTop(title, extra, top, headings);
                row = 0;
            }
            ++row;
            // The shade reaches from 0.1 below the last line to 0.3 above the first, and is drawn
            // before the text so as not to cover it.
            if (row % 2 == 0)
                shade(1.0f, y - extra - 0.1f, 19.0f, extra + 0.4f);
            for (const auto& [cellText, x] : cells)
                text(x, y, cellText, Regular, HeadingSize);
            y -= extra + LineStep;
        }
        closeTable(top, columnRules);
        y -= 1.0f;
    }

    void contactsTable(const QString& title, const std::vector<CardContact>& contacts)
    {
        // The wrap widths end short of the column rules: 1.25 + 8.0 is 9.25, before 9.75, and 10.0
        // + 5.5 is 15.5, before 15.75. The type is not wrapped.
        tableRows(title, contacts,
                  {{QStringLiteral("Nome"), 1.25f}, {QStringLiteral("Contatto"), 10.0f}, {QStringLiteral("Tipo"), 16.0f}},
                  {9.75f, 15.75f}, [&](const CardContact& contact) {
                      return std::vector<std::pair<QString, float>>{
                          {wrap(contact.name, 8.0f, Regular, HeadingSize), 1.25f},
                          {wrap(contact.number, 5.5f, Regular, HeadingSize), 10.0f},
                          {contact.kind, 16.0f}};
                  });
    }

    void productsTable(const std::vector<CardProduct>& products)
    {
        tableRows(QStringLiteral("PRODOTTI"), products,
                  {{QStringLiteral("Codice"), 1.25f}, {QStringLiteral("Descrizione"), 3.0f}}, {2.75f},
                  [&](const CardProduct& product) {
                      return std::vector<std::pair<QString, float>>{
                          {product.id, 1.25f}, {wrap(product.name, 17.0f, Regular, HeadingSize), 3.0f}};
                  });
    }

    // Not owned: SchedaStampa declares the cursor before the report, so the cursor outlives it.
    ado::ForwardCursor& rs_;
};

} // namespace

QString SchedaStampa(const reports::BoundQuery& query)
{
    const QString routine = QStringLiteral("ModStampaAnag_SchedaStampa");
    ado::ForwardCursor rs;
    if (!reports::openSelection(rs, query, routine, QStringLiteral("Nessuna anagrafica trovata.")))
        return {};
    RegistryCard report(rs);
    return report.run(routine);
}

} // namespace ModStampaAnag
