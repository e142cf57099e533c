#include "reference_cipher.h"

#include "reference_digit_groups.h"

#include "reference_state.h"

#include <cmath>
#include <vector>

namespace reference {


namespace {

constexpr int chainStart = 71;

std::vector<int> primesFrom5(int count)
{
    std::vector<int> primes;
    for (int c = 5; int(primes.size()) < count; ++c) {
        bool prime = true;
        for (int d = 2; d * d <= c; ++d)
            prime = prime && c % d != 0;
        if (prime)
            primes.push_back(c);
    }
    return primes;
}

int evenXy(int xy)
{
    return xy % 2 == 0 ? xy : xy + 1;
}

// Noise-free residues of one block of bytes, fn[1..yk], through the classic cevs.
void residuesOf(State &s, const std::vector<int> &bytes, std::size_t from, int xy)
{
    for (int k = 0; k <= xy; ++k)
        s.fn[k] = 0;
    for (int k = 1; k <= s.yk; ++k)
        s.fn[k] = (s.mask[k - 1] ^ bytes[from + k - 1]) % 256;
    cevs(s, 256, xy);
}

// Residues yn[2..xy+1] back to the block's yk bytes; false when the check fails.
bool bytesOf(State &s, int xy, std::vector<int> &out)
{
    s.kontrol = 0;
    bnan(s, xy + 1);
    ceve(s, xy + 1);
    cevy(s, 256, xy);
    if (s.kontrol < 3)
        return false;
    for (int k = 2; k <= s.yk + 1; ++k)
        out.push_back((s.un[k] ^ s.mask[k - 2]) % 256);
    return true;
}

QString unitsOf(const std::vector<int> &bytes)
{
    QString text;
    for (std::size_t p = 0; p + 1 < bytes.size(); p += 2)
        if (const int unit = bytes[p] * 256 + bytes[p + 1]; unit != 0)
            text += QChar(char16_t(unit));
    return text;
}

} // namespace

void keySchedule(State &s, const QString &password)
{
    const int yk = std::min<int>(int(password.size()), 17);
    std::vector<int> sifre;
    for (int i = 0; i < yk; ++i) {
        const int b = password.at(i).unicode() % 256;
        sifre.push_back(b < 20 ? b + 20 : b > 128 ? b / 2 : b);
    }

    // Factorial digits of N = sum sifre[i] * 256^i: digit[i] = (N div (i-1)!) mod i.
    std::vector<int> number(sifre.rbegin(), sifre.rend()); // most significant first
    std::vector<int> digit(65, 0);
    for (int i = 2; i <= 64; ++i) {
        int rest = 0;
        for (int &d : number) {
            const int w = rest * 256 + d;
            d = w / i;
            rest = w % i;
        }
        digit[i] = rest;
    }

    // The values 62..1 take the (digit+1)-th free slot of 1..62 in turn.
    std::vector<int> free;
    for (int slot = 1; slot <= 62; ++slot)
        free.push_back(slot);
    std::vector<int> valueAt(63, 0);
    for (int v = 62; v >= 1; --v) {
        valueAt[free[digit[v]]] = v;
        free.erase(free.begin() + digit[v]);
    }

    const std::vector<int> primes = primesFrom5(97); // an[i] = primes[i-1] before reordering
    s.an.fill(0);
    for (int i = 1; i <= 97; ++i)
        s.an[i] = primes[i - 1];
    std::vector<int> reordered(64, 0);
    for (int i = 2; i <= 63; ++i)
        reordered[i] = primes[valueAt[64 - i] + 1];
    for (int i = 2; i <= 63; ++i)
        s.an[i] = reordered[i];
    s.an[1] = digit[63];

    const double target = yk * double(std::log10(256.0f));
    double sum = 0;
    int m = 1;
    while (sum < target)
        sum += double(std::log10(float(s.an[++m])));

    s.yk = yk;
    s.xy = m + 3;
    s.mask.fill(0);
    for (int k = 0; k < (s.xy / yk + 1) * yk; ++k)
        s.mask[k] = sifre[k % yk] + 255 * (k == 0 ? chainStart : sifre[(k - 1) % yk]);
    hkon(s, s.xy + 1);
}

QString encipher(State &s, Mode mode, const QString &line)
{
    const int h = int(line.size());
    const int yk = s.yk;
    const bool photon = mode == Mode::Photon;
    if (h == 0 || h >= (mode == Mode::Proton ? 600000 : photon ? 400000 : 300000))
        return line;
    std::vector<int> bytes;
    for (QChar c : line) {
        if (photon && c.unicode() > 255)
            return line;
        if (!photon)
            bytes.push_back(c.unicode() / 256);
        bytes.push_back(c.unicode() % 256);
    }
    const int units = photon ? h : 2 * h;
    bytes.resize(bytes.size() + (h % yk == 0 ? 0 : (photon ? 1 : 2) * (yk - h % yk)), 0);
    const int blocks = units / yk + (h % yk != 0 ? 1 : 0);

    QString out;
    if (mode == Mode::Proton) {
        const int xy = evenXy(s.xy);
        int rt = 2;
        for (int i = 2; i <= xy; ++i)
            rt = std::max(rt, s.an[i]);
        for (int b = 0; b < blocks; ++b) {
            residuesOf(s, bytes, std::size_t(b) * yk, xy);
            for (int x = 2; x <= xy; x += 2) {
                const int ry = x < xy ? s.en[x + 1] : 0;
                out += QChar(char16_t(s.en[x] * rt + ry + s.mask[x - 2] % 256 + 256));
            }
        }
        return out;
    }
    for (int b = 0; b < blocks; ++b) {
        residuesOf(s, bytes, std::size_t(b) * yk, s.xy);
        for (int j = 2; j <= s.xy; ++j) {
            if (photon) {
                const int v = s.en[j];
                for (int d : {v / 16, v % 16})
                    out += QChar(d < 10 ? char16_t('0' + d) : char16_t('A' + d - 10));
            } else {
                const int v = s.en[j] + s.mask[j - 2] % 256;
                out += QChar(s.gorsel[v % 64]);
                out += QChar(s.gorsel[v / 64]);
            }
        }
    }
    return out;
}

QString encipherWithNoise(State &s, Mode mode, const QString &line,
                          const quantum::Moment &now)
{
    const bool photon = mode == Mode::Photon;
    const int h = int(line.size());
    const int yk = s.yk;
    std::vector<int> bytes;
    for (QChar c : line) {
        if (!photon)
            bytes.push_back(c.unicode() / 256);
        bytes.push_back(c.unicode() % 256);
    }
    bytes.resize(bytes.size() + (h % yk == 0 ? 0 : (photon ? 1 : 2) * (yk - h % yk)), 0);
    const int blocks = int(photon ? h : 2 * h) / yk + (h % yk != 0 ? 1 : 0);
    const qint64 days = now.days;
    QString out;
    for (int b = 0; b < blocks; ++b) {
        residuesOf(s, bytes, std::size_t(b) * yk, s.xy);
        for (int k = 1; k <= yk; ++k)
            s.test += s.fn[k] + (photon ? 1 : 0);
        const qint64 t = s.xy + 1 + s.test;
        for (int j = 2; j <= s.xy; ++j) {
            const qint64 a = s.en[j], b = s.an[j];
            if (photon) {
                const qint64 xint = qint64(now.dayFraction * 10000000);
                const qint64 tk = (xint + 7 + 3 * a + 1453 + s.test + days) % 71;
                const qint64 eda = xint % 11 + a + tk;
                qint64 ek = (b * j + 3 * j + a + b + a * b + eda + tk) % 5;
                qint64 c = (256 - a) / b;
                if (c == 0)
                    c = 1;
                if (ek >= c)
                    ek = a % 256 % c;
                const qint64 v = a + b * ek;
                for (qint64 d : {v / 16, v % 16})
                    out += QChar(d < 10 ? char16_t('0' + d) : char16_t('A' + d - 10));
            } else {
                const qint64 n = 2 * (j - 1), shift = s.mask[j - 2] % 256, secras = s.secras[j];
                s.gpsran += a;
                const qint64 xint = qint64(now.dayFraction * 1000000);
                const qint64 r = (t * s.zam + 7 + secras * a + s.gpsran) % 213;
                const qint64 eda = xint * 123 + days + t;
                qint64 ek = (b * r + secras * r + a + b + n + a * b + eda + t) % 31;
                const qint64 choices = (4095 - a - shift) / b + 1;
                if (ek >= choices)
                    ek %= choices;
                const qint64 v = a + b * ek + shift;
                out += QChar(s.gorsel[v % 64]);
                out += QChar(s.gorsel[v / 64]);
            }
        }
    }
    return out;
}

QString decipher(State &s, Mode mode, const QString &line)
{
    const int h = int(line.size());
    std::vector<int> bytes;
    if (mode == Mode::Proton) {
        const int xy = evenXy(s.xy);
        int rt = 2;
        for (int i = 2; i <= xy; ++i)
            rt = std::max(rt, s.an[i]);
        if (h == 0 || (2 * h) % xy != 0)
            return line;
        for (QChar c : line)
            if (c.unicode() < 256)
                return line;
        int at = 0;
        for (int b = 0; b < 2 * h / xy; ++b) {
            int r = 0;
            for (int x = 2; x <= xy; x += 2) {
                const int w = line.at(at++).unicode() - 256 - s.mask[x - 2] % 256;
                r = w % rt;
                s.yn[x] = (w - r) / rt;
                s.yn[x + 1] = r;
                if (r < 0)
                    return line;
            }
            for (int k = 2; k <= xy / 2; ++k)
                if (r >= s.an[k])
                    return line;
            if (!bytesOf(s, xy, bytes))
                return line;
        }
        return unitsOf(bytes);
    }

    const int blockLength = 2 * (s.xy - 1);
    if (h == 0 || h % blockLength != 0)
        return line;
    auto value = [&](QChar c) {
        const char16_t u = c.unicode();
        if (mode == Mode::Photon)
            return u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
        return u < 128 && s.gorme[u] < 64 ? int(s.gorme[u]) : -1;
    };
    for (QChar c : line) {
        // ':' to '@' are digits 26..32 to a Photon reader: not foreign, never valid.
        const bool colonToAt = mode == Mode::Photon && c >= u':' && c <= u'@';
        if (value(c) < 0 && !colonToAt)
            return line;
    }
    for (int at = 0, b = 0; b < h / blockLength; ++b) {
        for (int k = 2; k <= s.xy; ++k, at += 2) {
            if (mode == Mode::Photon) {
                auto digitOf = [&](QChar c) {
                    return value(c) >= 0 ? value(c) : c.unicode() - ':' + 26;
                };
                s.yn[k] = 16 * digitOf(line.at(at)) + digitOf(line.at(at + 1));
            } else {
                s.yn[k] = value(line.at(at)) + 64 * value(line.at(at + 1)) - s.mask[k - 2] % 256;
            }
        }
        s.yn[s.xy + 1] = 0;
        if (!bytesOf(s, s.xy, bytes))
            return line;
    }
    if (mode == Mode::Photon) {
        QString text;
        for (int byte : bytes)
            if (byte != 0)
                text += QChar(char16_t(byte));
        return text;
    }
    return unitsOf(bytes);
}

} // namespace reference
