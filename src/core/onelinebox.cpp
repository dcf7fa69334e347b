#include "core/onelinebox.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

bool breaksLine(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

// The box's text checker, which may change the text it checks: every text
// the box receives passes through it before the box shows it or tells of
// the change, whatever way it came in.
// A box the user cannot edit takes no paste: it shows what the program puts
// in it (a party's caption, line by line).
class OneLine : public QValidator {
public:
    explicit OneLine(QLineEdit* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override
    {
        if (box_->isReadOnly() || std::none_of(input.cbegin(), input.cend(), breaksLine))
            return Acceptable;
        // The cursor stays after the same character: less the characters
        // dropped before it (the LF of each CR LF).
        const qsizetype dropped =
            input.left(pos).count(QLatin1String("\r\n")) + (pos > 0 && pos < input.size()
                                                             && input.at(pos - 1) == QLatin1Char('\r')
                                                             && input.at(pos) == QLatin1Char('\n'));
        input = core::asOneLine(input);
        pos = int(std::clamp<qsizetype>(pos - dropped, 0, input.size()));
        return Acceptable;
    }

private:
    QLineEdit* box_;
};

} // namespace

namespace core {

QString asOneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;   // CR LF is one line break: its LF makes the blank
        line += breaksLine(c) ? QLatin1Char(' ') : c;
    }
    return line;
}

void takeOneLine(QLineEdit* box)
{
    box->setValidator(new OneLine(box));
}

} // namespace core
