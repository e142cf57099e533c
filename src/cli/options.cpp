/*
 * Turns the command line into an Options value, a request for help or version, or a usage error to
 * show. parseArguments() lets QCommandLineParser split the arguments and then works through its
 * own checks in a fixed order, from the command and the options it allows to the option values and
 * the inputs. The first check that fails ends the parse, so one problem is reported at a time.
 * Small lookup functions translate the typed words into enums.
 */
#include "cli/options.h"

#include <QCommandLineParser>

namespace quantum::cli {

namespace {

// An option built with a value name as its third argument takes a value; one without is a plain
// switch.
const QCommandLineOption modeOption(QStringLiteral("mode"), QString(), QStringLiteral("mode"));
const QCommandLineOption quantumOption(QStringLiteral("quantum"));
const QCommandLineOption utf16Option(QStringLiteral("utf16"));
const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                      QString(), QStringLiteral("file"));
const QCommandLineOption passwordFileOption(QStringLiteral("password-file"), QString(),
                                            QStringLiteral("file"));
const QCommandLineOption passwordFdOption(QStringLiteral("password-fd"), QString(),
                                          QStringLiteral("n"));
const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption versionOption(QStringLiteral("version"));

std::optional<CipherMode> modeNamed(const QString &name)
{
    // Lower-casing first makes the mode names case-insensitive: "Photon" and "PHOTON" both match.
    const QString lower = name.toLower();
    if (lower == u"proton")
        return CipherMode::Proton;
    if (lower == u"electron")
        return CipherMode::Electron;
    if (lower == u"photon")
        return CipherMode::Photon;
    return std::nullopt;
}

std::optional<RadixConversion> conversionNamed(const QString &name)
{
    // Typed names are compared with radixName(), so a conversion's name is spelled in one place
    // for parsing. A new enumerator must also be added to this list, or its name is refused as
    // unknown.
    for (const RadixConversion c : {RadixConversion::EncodeTriples, RadixConversion::DecodeTriples,
                                    RadixConversion::EncodeHex, RadixConversion::DecodeHex})
        if (name.compare(radixName(c), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

std::optional<Command> commandNamed(const QString &name)
{
    // Commands are matched exactly, unlike modes and conversions: "Encrypt" is an unknown command.
    if (name == u"encrypt")
        return Command::Encrypt;
    if (name == u"decrypt")
        return Command::Decrypt;
    if (name == u"radix")
        return Command::Radix;
    return std::nullopt;
}

UsageError usage(const QString &message)
{
    return {message + QStringLiteral(" (see --help)")};
}

} // namespace

QString radixName(RadixConversion conversion)
{
    switch (conversion) {
    case RadixConversion::EncodeTriples:
        return QStringLiteral("base64");
    case RadixConversion::DecodeTriples:
        return QStringLiteral("base256");
    case RadixConversion::EncodeHex:
        return QStringLiteral("baseFF");
    case RadixConversion::DecodeHex:
        // Leaves the switch for the return below it, so that the function ends in a return on
        // every path.
        break;
    }
    return QStringLiteral("FFbase");
}

ParsedArguments parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions({modeOption, quantumOption, utf16Option, outputOption, passwordFileOption,
                       passwordFdOption, helpOption, versionOption});
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QString()} + arguments))
        return usage(parser.errorText());
    // Help comes before the command is looked at, so it works without one, and it wins over
    // --version. An unknown option still fails in parse() above, even next to --help.
    if (parser.isSet(helpOption))
        return ShowHelp{};
    if (parser.isSet(versionOption))
        return ShowVersion{};

    // A copy that is used up from the front: first the command, then the conversion for radix, and
    // what remains are the inputs. The parser's own list stays whole, which is why the messages
    // can still quote the command at index 0 and the conversion at index 1.
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("no command: encrypt, decrypt or radix"));
    const std::optional<Command> command = commandNamed(positional.takeFirst());
    if (!command)
        return usage(QStringLiteral("unknown command \"%1\": encrypt, decrypt or radix")
                         .arg(parser.positionalArguments()[0]));

    Options options;
    options.command = *command;
    // Each option only where its command reads it, so that a mistyped command
    // line never runs with an option silently dropped.
    const bool cipher = *command != Command::Radix;
    // Pairs each restricted option with whether this command accepts it. "radix --mode photon" is
    // refused with "radix takes no --mode", and --quantum is refused for decrypt too. --utf16 and
    // --output are missing here because each command takes them. The last of an option's names is
    // its long one.
    for (const auto &[option, allowed] :
         {std::pair{&modeOption, cipher}, std::pair{&quantumOption, *command == Command::Encrypt},
          std::pair{&passwordFileOption, cipher}, std::pair{&passwordFdOption, cipher}})
        if (parser.isSet(*option) && !allowed)
            return usage(QStringLiteral("%1 takes no --%2")
                             .arg(parser.positionalArguments()[0], option->names().constLast()));

    // value() returns the last of several values, so without this test an earlier one would be
    // dropped silently. Repeating a switch changes nothing, so switches are not tested.
    for (const QCommandLineOption *single :
         {&modeOption, &outputOption, &passwordFileOption, &passwordFdOption})
        if (parser.values(*single).size() > 1)
            return usage(
                QStringLiteral("--%1 is given more than once").arg(single->names().constLast()));

    if (parser.isSet(modeOption)) {
        // Without --mode this block is skipped and the default set in Options stays.
        const auto mode = modeNamed(parser.value(modeOption));
        if (!mode)
            return usage(QStringLiteral("unknown mode \"%1\": proton, electron or photon")
                             .arg(parser.value(modeOption)));
        options.mode = *mode;
    }
    options.noise = parser.isSet(quantumOption);
    options.utf16 = parser.isSet(utf16Option);
    options.output = parser.value(outputOption);
    // An empty output means standard output in Options, so an empty name given by the user has to
    // be caught here. This must come before "-" is turned into the same empty string, or "-o -"
    // would be refused.
    if (parser.isSet(outputOption) && options.output.isEmpty())
        return usage(QStringLiteral("-o needs a file name"));
    if (options.output == u"-")
        options.output.clear();

    if (parser.isSet(passwordFileOption) && parser.isSet(passwordFdOption))
        return usage(QStringLiteral("give either --password-file or --password-fd, not both"));
    if (parser.isSet(passwordFileOption))
        options.password.file = parser.value(passwordFileOption);
    if (parser.isSet(passwordFdOption)) {
        bool ok = false;
        // ok becomes false for text that is not a number and for a number too large for int; zero
        // is accepted, negative numbers are not.
        const int fd = parser.value(passwordFdOption).toInt(&ok);
        if (!ok || fd < 0)
            return usage(QStringLiteral("--password-fd needs a file descriptor number, not \"%1\"")
                             .arg(parser.value(passwordFdOption)));
        options.password.descriptor = fd;
    }

    // Only radix takes a conversion. For the other commands the word after the command is already
    // the first input.
    if (*command == Command::Radix) {
        if (positional.isEmpty())
            return usage(QStringLiteral("radix needs a conversion: base64, base256, baseFF or "
                                        "FFbase"));
        const auto conversion = conversionNamed(positional.takeFirst());
        if (!conversion)
            return usage(QStringLiteral("unknown conversion \"%1\": base64, base256, baseFF or "
                                        "FFbase")
                             .arg(parser.positionalArguments()[1]));
        options.conversion = *conversion;
    }
    // Standard input can be read to its end only once. A single "-" among files is fine, and an
    // ordinary file may be named twice.
    if (positional.count(QStringLiteral("-")) > 1)
        return usage(QStringLiteral("standard input (-) is named more than once"));
    options.inputs = positional;
    return options;
}

QString helpText()
{
    // The conversion names and the default mode are written out by hand here, so a change in
    // radixName() or in the defaults of Options has to be repeated in this text.
    return QStringLiteral(
        R"(Usage: quantum-encryption-cli encrypt [--mode MODE] [--quantum] [OPTION]... [FILE]...
  or:  quantum-encryption-cli decrypt [--mode MODE] [OPTION]... [FILE]...
  or:  quantum-encryption-cli radix CONVERSION [--utf16] [-o FILE] [FILE]...
Encipher or decipher the lines of text files with a password, as the window of
Quantum encryption technology does, or re-encode them in another radix.

Text is read from the FILEs one after another, or from standard input when
there is none or a FILE is -, and written to standard output or to -o FILE.

Commands:
  encrypt           encipher every line in MODE (default electron)
  decrypt           decipher every line in the mode the whole text shows;
                    --mode decides only when the text does not
  radix CONVERSION  base64 (each character as three Base64 digits), base256
                    (back), baseFF (hexadecimal of Latin-1), FFbase (back)

Options:
  --mode MODE           proton, electron or photon
  --quantum             add random noise to electron and photon ciphertext
  --password-file FILE  read the password from FILE
  --password-fd N       read the password from file descriptor N
  --utf16               read and write the window's text files: UTF-16
                        little-endian with a byte-order mark, CR LF breaks
  -o, --output FILE     write to FILE, replacing it whole only once all is done
  -h, --help            show this help and exit
  --version             show the version and exit

Without --password-file or --password-fd the password is taken from the
environment variable QUANTUM_PASSWORD, or else asked on the terminal (twice
when encrypting). A final line break of a password file is not part of the
password. Passwords have at least three characters; only the first 17 count.

Lines are read up to LF, CR LF or CR and written with LF (CR LF with --utf16).
A line left as it was (too long for the mode, beyond Latin-1 for photon, not a
ciphertext of this password, not in the form a conversion reads) is reported
on standard error with its number and the reason.

Exit status: 0 when every non-empty line was processed, 1 when some were left
as they were, 2 for a wrong command line or input that cannot be read, in
which case nothing is written.
)");
}

} // namespace quantum::cli
