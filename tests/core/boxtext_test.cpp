// No code of the program reads a number from a box's text its own way: a
// box where a number is typed is a number box, read through its rule
// (core/numberboxes.h). The program's sources are searched for the ways a
// text used to be turned into a number on the spot: the string's own
// conversions, the old runtime's conversions and tests, and the number
// reader called on a box's text without the box's rule.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/testpaths.h"

namespace {

const QRegularExpression& ownReading()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"re((?:->|\.)text\(\)(?:\.trimmed\(\))?\.to(?:Int|UInt|Long|ULong|LongLong|ULongLong|Double|Float|Short)\()re"
        R"re(|\b(?:CLng|CInt|CDbl|CCur|CSng|Val|IsNumeric)\(\s*(?:vb::Variant\()?[^;]*(?:->|\.)text\(\))re"
        R"re(|\bparseItalian(?:Number|Money|Amount)\(\s*[A-Za-z_][A-Za-z_0-9\[\]]*(?:->|\.)text\(\))re"));
    return pattern;
}

bool readsItsOwnWay(const QString& line)
{
    return ownReading().match(line).hasMatch();
}

TEST(BoxText, TheSearchKnowsTheWaysATextWasReadAsANumber)
{
    const struct {
        const char* line;
        bool reads;
    } lines[] = {
        {"const long id = txtUte_ID->text().toLong();", true},
        {"const int typed = box.text().trimmed().toInt(&ok);", true},
        {"if (vb::CLng(vb::Variant(c.id->text())) != party.ANA_ID)", true},
        {"if (!vb::IsNumeric(vb::Variant(txtQta->text())))", true},
        {"const double p = vb::Val(txtPrezzo->text());", true},
        {"core::parseItalianMoney(txtPrezzo->text()).value_or(0)", true},
        {"core::parseItalianNumber(txtAliquota[1]->text())", true},
        // Through the box's rule, or from what is not a box's text.
        {"const long id = txtUte_ID->wholeValue();", false},
        {"const core::NumberReading r = core::readNumber(rule, box->text());", false},
        {"const long anno = cmbAnno->currentText().toLong();", false},
        {"const long id = cella(0).toLong();", false},
        {"core::parseItalianNumber(copy.numero)", false},
    };
    for (const auto& sample : lines)
        EXPECT_EQ(readsItsOwnWay(QString::fromUtf8(sample.line)), sample.reads) << sample.line;
}

TEST(BoxText, NoCodeReadsANumberFromABoxsTextItsOwnWay)
{
    const QString src = testpaths::sourceFolder() + QStringLiteral("/src");
    QStringList faults;
    bool anyRead = false;
    QDirIterator files(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QDir(src).relativeFilePath(files.next());
        // The platform's widgets keep their own texts (an up-down's buddy).
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        QFile file(src + QLatin1Char('/') + path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        anyRead = true;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            if (readsItsOwnWay(line))
                faults << QStringLiteral("src/%1:%2: %3").arg(path).arg(lineNumber).arg(line.trimmed());
        }
    }
    EXPECT_TRUE(anyRead);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
