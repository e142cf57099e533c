#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <random>

// Text much as people write it, for the command line's tests and benchmark:
// lines of 0 to 120 characters of words in Latin, Cyrillic, Greek, Arabic,
// Chinese, Japanese and Korean, a few emoji and digits, with a vocabulary of a
// few thousand words used as often as words are (a few very often, most
// rarely), so that it compresses about as natural text does.
class SampleText {
public:
    explicit SampleText(std::uint32_t seed) : m_random(seed)
    {
        static const char16_t *const alphabets[] = {
            u"abcdefghijklmnopqrstuvwxyzéèàüöäñç",
            u"абвгдежзийклмнопрстуфхцчшщыэюя",
            u"αβγδεζηθικλμνξοπρστυφχψωάέίόύ",
            u"ابتثجحخدذرزسشصضطظعغفقكلمنهوي",
            u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年",
            u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれ"
            u"ろわをん",
            u"가나다라마바사아자차카타파하고노도로모보소오조초코토포호구누두루무부수우주",
        };
        for (const char16_t *alphabet : alphabets) {
            const QString letters = QString::fromUtf16(alphabet);
            std::uniform_int_distribution<qsizetype> letter(0, letters.size() - 1);
            for (int w = 0; w < 800; ++w) {
                QString word;
                const int length = std::uniform_int_distribution<int>(1, 9)(m_random);
                while (word.size() < length)
                    word += letters.at(letter(m_random));
                m_words.append(word);
            }
        }
        for (const QString &extra :
             {QStringLiteral("😀"), QStringLiteral("🔐"), QStringLiteral("2026"),
              QStringLiteral("1,5"), QStringLiteral("—"), QStringLiteral("(!)")})
            m_words.append(extra);
        std::shuffle(m_words.begin(), m_words.end(), m_random);
    }

    QString line()
    {
        const int length = std::uniform_int_distribution<int>(0, 120)(m_random);
        QString text;
        if (length < 4)
            return text;
        std::uniform_real_distribution<double> unit(0, 1);
        while (text.size() < length) {
            if (!text.isEmpty())
                text += u' ';
            // Zipf-like: a few words make most of the text.
            const auto index = qsizetype(std::pow(unit(m_random), 3) * m_words.size());
            text += m_words.at(index);
        }
        return text;
    }

    // At least `bytes` of UTF-8, whole lines each ending with LF.
    QByteArray utf8(qsizetype bytes)
    {
        QByteArray out;
        out.reserve(bytes + 64 * 1024);
        while (out.size() < bytes) {
            QString some;
            while (some.size() < 16 * 1024)
                some += line() + u'\n';
            out += some.toUtf8();
        }
        return out;
    }

private:
    std::mt19937 m_random;
    QStringList m_words;
};
