#include "game/hidingplaces.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

namespace tessivo {
namespace {

using namespace Qt::StringLiterals;

struct PlacesCase {
  HideTarget target;
  QString word;
  QString places;  // the word with each place that may be hidden in brackets
};
void PrintTo(const PlacesCase& c, std::ostream* os) {
  *os << c.word.toStdString() << " -> " << c.places.toStdString();
}

// `word` with the characters at `places` in brackets.
QString bracketed(const std::u32string& word, const std::vector<std::size_t>& places) {
  QString marked;
  std::size_t next = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool place = next < places.size() && places[next] == i;
    if (place) ++next;
    const QString ch = QString::fromUcs4(&word[i], 1);
    marked += place ? u'[' + ch + u']' : ch;
  }
  return marked;
}

class TargetedPlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(TargetedPlaces, AreTheLettersOfTheDifficulty) {
  const PlacesCase& c = GetParam();
  const QList<uint> ucs4 = c.word.toUcs4();
  const std::u32string word(ucs4.begin(), ucs4.end());
  EXPECT_EQ(bracketed(word, targetedPlaces(word, c.target)), c.places);
}

using T = HideTarget;

INSTANTIATE_TEST_SUITE_P(
    ItalianWords, TargetedPlaces,
    ::testing::Values(
        // Any letter: never a space, an apostrophe, a digit or a sign.
        PlacesCase{T::AnyLetter, u"AL DENTE"_s, u"[A][L] [D][E][N][T][E]"_s},
        PlacesCase{T::AnyLetter, u"L’ORA-2"_s, u"[L]’[O][R][A]-2"_s},
        PlacesCase{T::AnyLetter, u"dʼaltro"_s, u"[d]ʼ[a][l][t][r][o]"_s},
        // The vowels, accented or not, capital or small.
        PlacesCase{T::Vowels, u"CITTÀ"_s, u"C[I]TT[À]"_s},
        PlacesCase{T::Vowels, u"perché"_s, u"p[e]rch[é]"_s},
        PlacesCase{T::Vowels, u"L'ORA"_s, u"L'[O]R[A]"_s},
        PlacesCase{T::Vowels, u"SPRINT"_s, u"SPR[I]NT"_s},
        // Doubles: either letter of two equal consonants; two doubles; none; vowels twice are no
        // double.
        PlacesCase{T::Doubles, u"PALLA"_s, u"PA[L][L]A"_s},
        PlacesCase{T::Doubles, u"CAPPELLO"_s, u"CA[P][P]E[L][L]O"_s},
        PlacesCase{T::Doubles, u"pizza"_s, u"pi[z][z]a"_s},
        PlacesCase{T::Doubles, u"MAMMA"_s, u"MA[M][M]A"_s},
        PlacesCase{T::Doubles, u"l'anno"_s, u"l'a[n][n]o"_s},
        PlacesCase{T::Doubles, u"CASA"_s, u"CASA"_s}, PlacesCase{T::Doubles, u"ZOO"_s, u"ZOO"_s},
        PlacesCase{T::Doubles, u"Tt"_s, u"[T][t]"_s},
        // GN, GL before I, SC before E or I, CH, GH.
        PlacesCase{T::Digraphs, u"BAGNO"_s, u"BA[G]NO"_s},
        PlacesCase{T::Digraphs, u"FIGLIO"_s, u"FI[G]LIO"_s},
        PlacesCase{T::Digraphs, u"GLOBO"_s, u"GLOBO"_s},
        PlacesCase{T::Digraphs, u"SCIARPA"_s, u"S[C]IARPA"_s},
        PlacesCase{T::Digraphs, u"scena"_s, u"s[c]ena"_s},
        PlacesCase{T::Digraphs, u"SCUOLA"_s, u"SCUOLA"_s},
        PlacesCase{T::Digraphs, u"CHIAVE"_s, u"C[H]IAVE"_s},
        PlacesCase{T::Digraphs, u"LAGHI"_s, u"LAG[H]I"_s},
        PlacesCase{T::Digraphs, u"gnocchi"_s, u"[g]nocc[h]i"_s},
        PlacesCase{T::Digraphs, u"PERCHÉ"_s, u"PERC[H]É"_s},
        // CU, QU before a vowel, and the C of CQU.
        PlacesCase{T::CuQu, u"CUORE"_s, u"[C]UORE"_s},
        PlacesCase{T::CuQu, u"QUADERNO"_s, u"[Q]UADERNO"_s},
        PlacesCase{T::CuQu, u"ACQUA"_s, u"A[C][Q]UA"_s},
        PlacesCase{T::CuQu, u"cuoco"_s, u"[c]uoco"_s}, PlacesCase{T::CuQu, u"CUBO"_s, u"CUBO"_s},
        PlacesCase{T::CuQu, u"L'ACQUA"_s, u"L'A[C][Q]UA"_s},
        PlacesCase{T::CuQu, u"QUÌ"_s, u"[Q]UÌ"_s},
        // The H, wherever it is.
        PlacesCase{T::LetterH, u"HANNO"_s, u"[H]ANNO"_s},
        PlacesCase{T::LetterH, u"ho"_s, u"[h]o"_s}, PlacesCase{T::LetterH, u"CHE"_s, u"C[H]E"_s},
        PlacesCase{T::LetterH, u"CASA"_s, u"CASA"_s},
        // Accented letters, composed or not in other scripts' letters.
        PlacesCase{T::Accents, u"CITTÀ"_s, u"CITT[À]"_s},
        PlacesCase{T::Accents, u"PERCHÉ"_s, u"PERCH[É]"_s},
        PlacesCase{T::Accents, u"più"_s, u"pi[ù]"_s}, PlacesCase{T::Accents, u"È"_s, u"[È]"_s},
        PlacesCase{T::Accents, u"łódź"_s, u"ł[ó]d[ź]"_s},
        PlacesCase{T::Accents, u"CASA"_s, u"CASA"_s}));

}  // namespace
}  // namespace tessivo
