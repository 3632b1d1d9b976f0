/*
 * Checks the exported results table, first field by field and then as whole bytes. The field cases
 * fix the escaping that the table's rows must also show, and the table tests add the byte order
 * mark, headings, line ends, number format and time zone. The zone is passed in by each test, so
 * the expected times don't depend on the machine.
 */
#include <gtest/gtest.h>

#include "results/resultscsv.h"
#include "resultstestsupport.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
namespace {

struct FieldCase {
  const char* name;
  QString text;
  QString field;
};

class TableFieldTest : public testing::TestWithParam<FieldCase> {};

// A field is quoted where a spreadsheet would split it, and never starts a formula.
TEST_P(TableFieldTest, QuotesAndDisarms) {
  EXPECT_EQ(tableField(GetParam().text), GetParam().field);
}

// The apostrophe goes in before the quoting, so "=A1;B1" gets it inside the quotes. Inner quotes
// are doubled and the whole is then wrapped, which is why the text ending in a quote ends in
// three. A sign matters just as the first character: "a=b" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Fields, TableFieldTest,
    testing::Values(
        FieldCase{"Plain", u"casa"_s, u"casa"_s}, FieldCase{"Empty", QString(), QString()},
        FieldCase{"Separator", u"a;b"_s, u"\"a;b\""_s},
        FieldCase{"Quote", u"il \"re\""_s, u"\"il \"\"re\"\"\""_s},
        FieldCase{"LineEnd", u"a\nb"_s, u"\"a\nb\""_s}, FieldCase{"Formula", u"=1+1"_s, u"'=1+1"_s},
        FieldCase{"Plus", u"+39"_s, u"'+39"_s}, FieldCase{"Minus", u"-2"_s, u"'-2"_s},
        FieldCase{"At", u"@somma"_s, u"'@somma"_s}, FieldCase{"Tab", u"\tx"_s, u"'\tx"_s},
        FieldCase{"FormulaWithSeparator", u"=A1;B1"_s, u"\"'=A1;B1\""_s},
        FieldCase{"SignInside", u"a=b"_s, u"a=b"_s}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole table as bytes: the mark, the heading, one CR LF row per word asked, Italian dates
// and decimal commas, sì/no.
TEST(ResultsTableTest, WritesTheBytesSpreadsheetsOpen) {
  PlayedGame game =
      test::gameOf(u"Nicolò"_s, QDateTime(QDate(2024, 5, 6), QTime(9, 30, 5), Qt::UTC),
                   {test::askedWord(u"pa[l]la"_s, u"l"_s), test::askedWord(u"=[s]omma"_s, u"ts"_s),
                    test::askedWord(u"a;[b]"_s, QString(), true)});
  // 3.44 must come out as "3,4", with one decimal; the other two words keep the helper's 2.5.
  game.words[0].seconds = 3.44;
  // The mark is a literal of its own because a hex escape takes in every hex digit after it, and
  // would swallow the "Da" of "Data". The rows are 10 seconds apart, as each word has its own
  // time, and the skipped word leaves its letters field empty.
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "Data;Alunno;Lista;File della lista;Cosa nascondere;Parola;Lettera nascosta;Lettere date;"
      "Giusta al primo tentativo;Saltata;Secondi\r\n"
      "06/05/2024 "
      "09:30:05;Nicol\xC3\xB2;prime;/liste/prime.txt;doppie;palla;l;l;s\xC3\xAC;no;3,4\r\n"
      "06/05/2024 09:30:15;Nicol\xC3\xB2;prime;/liste/prime.txt;doppie;'=somma;s;ts;no;no;2,5\r\n"
      "06/05/2024 "
      "09:30:25;Nicol\xC3\xB2;prime;/liste/prime.txt;doppie;\"a;b\";b;;no;s\xC3\xAC;2,5\r\n";
  EXPECT_EQ(resultsTable({game}, QTimeZone::utc()), expected);
}

// Rome is two hours ahead of UTC in May, so 09:00 becomes 11:00. The line end in the searched text
// ties the match to the start of a row.
TEST(ResultsTableTest, WritesLocalTimes) {
  const PlayedGame game =
      test::gameOf(u"Anna"_s, QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC),
                   {test::askedWord(u"[c]ane"_s, u"c"_s)});
  EXPECT_TRUE(
      resultsTable({game}, QTimeZone("Europe/Rome")).contains("\r\n06/05/2024 11:00:00;Anna;"));
}

}  // namespace
}  // namespace tessivo
