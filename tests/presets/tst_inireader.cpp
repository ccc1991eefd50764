// The preset files' reader against QSettings: from the same bytes it gives back every key
// QSettings gives and the same text for each, on the Qt it is built with.
#include "presets/inireader.h"
#include "tests/support/inireaddifference.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

// A file's bytes as written, NUL bytes and all.
template <size_t N> QByteArray file(const char (&bytes)[N])
{
    // The size is passed because QByteArray would otherwise stop at the first NUL in the text. N
    // counts the NUL that ends the literal, so "a=1\n" has N = 5 and gives 4 bytes.
    return QByteArray(bytes, int(N - 1));
}

} // namespace

class TestIniReader : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatQSettingsReads_data();
    void readsWhatQSettingsReads();
    void valuesOfAPresetFile();

private:
    QTemporaryDir m_folder;
    // Numbers the files so that each row has a path of its own and QSettings cannot answer from
    // what it holds for an earlier row's path.
    int m_files = 0;
};

void TestIniReader::readsWhatQSettingsReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a preset file")
        << file("[global]\npar1=5\nname=Classic VU\n\n[view]\npar2=-7\n");
    QTest::newRow("keys outside any group") << file("a=1\n[General]\nb=2\n[global]\nc=3\n");
    // A percent sign makes General a real group name, while plain [General] holds keys without a
    // group, so this row keeps General/k apart from i.
    QTest::newRow("[%General]") << file("[%General]\nk=1\n[%general]\nj=2\n[General]\ni=3\n");
    // Trimming comes first, so blanks spelled as %20 survive it: the groups are " x" and "y ".
    QTest::newRow("section trimmed, then unescaped") << file("[%20x]\nk=1\n[ y%20 ]\nk=2\n");
    QTest::newRow("section escapes") << file("[a\\b]\nk=1\n[%U00e9%41]\nk=2\n[%4]\nk=3\n");
    QTest::newRow("sections of one name are one") << file("[a]\nk=1\nj=1\n[b]\nk=2\n[a]\nk=3\n");
    // The key a/k is spelled both as k in [a] and as a\k under [General]. For b/k the section
    // comes last instead of first.
    QTest::newRow("a group key and a section's key")
        << file("[a]\nk=1\n[General]\na\\k=2\nb\\k=3\n[b]\nk=4\n");
    QTest::newRow("a header without its bracket") << file("[abc\nk=1\n[d]\nj=2\n");
    QTest::newRow("NUL bytes") << file("a=1\n\0b=2\nc=x\0y\n[s\0t]\nk=3\n");
    QTest::newRow("line carried on by a backslash")
        << file("a=x\\\ny\nb=2\nc=x\\\r\ny\r\nd=3\\\n\re=4\n");
    // A line end inside quotes does not end the value, so [s] and d= are part of c and start no
    // section or key.
    QTest::newRow("line carried on inside quotes")
        << file("a=\"x\ny\"\nb=2\nc=\"x\n[s]\nd=\"\ne=3\n");
    QTest::newRow("quotes in a key") << file("k\"=\"=1\nj=2\n");
    // An octal escape ends at the first character that is no octal digit: \78 is character 7 and
    // then the digit 8.
    QTest::newRow("octal escapes") << file("a=\\7\nb=\\17x\nc=\\78\nd=\\777777\ne=\\0\nf=x\\08\n");
    QTest::newRow("hex escapes") << file(
        "a=\\x41\nb=\\x\nc=\\xg\nd=\\x1234567\ne=ab \\x\nf=\\x7f7\n");
    QTest::newRow("other escapes") << file("a=\\q\\a\\?\\'\nb=x\\\nc=x  \\\nd=\\\"q\\\"\n");
    // A sign, a blank or 0x in place of a hex digit is something a general number parser may
    // accept, so these forms are compared too.
    QTest::newRow("key escapes") << file(
        "k%41=1\nk%4=2\nk%=3\nk%U0041=4\nk%-1=5\nk% 4=6\nk%4 =7\nk%U0x41=8\nk%+4=9\n"
        "k%U00e9=10\nk%gg=11\n");
    QTest::newRow("a key that ends in an escape") << file("ab%41=1\nab%4=2\nab%U004=3\nab%U=4\n");
    // A backslash in a key stands for a slash, so these keys have empty parts, as in a//b, /a and
    // a/. QSettings drops such slashes from a key it is asked for.
    QTest::newRow("keys QSettings never finds")
        << file("a\\\\b=1\n\\a=2\na\\=3\n\\=4\n=5\n[x\\]\nk=6\n[y]\n=7\n");
    QTest::newRow("blanks around keys") << file("  k  =1\n\tj\t=2\n\vv\v=3\n\fw=4\n");
    QTest::newRow("blanks and quotes in values")
        << file("a=  x  \nb=\" x \"\nc=x \"y\" z \nd= \\t x\ne=x\\ \nf=\"\"\ng=\"a\" \"b\" \n");
    QTest::newRow("comments") << file("; c\na=1 ; after\nb=\"x;y\"\n;[s]\nc=3\n  ;d=4\ne=5;\n");
    QTest::newRow("lines without a value") << file("garbage\nk=1\n[s]\nmore garbage\nj=2\n");
    QTest::newRow("line ends of every kind") << file("a=1\rb=2\r\nc=3\n\rd=4\n\n\r\re=5");
    QTest::newRow("forms of text")
        << file("a=@String(abc)\nb=@Rect(1 2)\nc=@foo\ne=@@x\nf=@\ng=@Point(1)\nh=@String(\n"
                "i=@@String(x)\nj=@Rect()\n");
    QTest::newRow("objects") << file(
        "a=@Rect(1 2 3 4)\nb=@Invalid()\nc=@ByteArray(x)\nd=@Variant(\\0\\0\\0\\x7f)\n"
        "e=@Size(1 2)\nf=@Point(1 2)\ng=@DateTime(x)\nh=@Rect(a b c d)\ni=@Size(1)2)\n");
    QTest::newRow("lists") << file("a=1,2\nb=\"1,2\"\nc=,\nd=x, @y\ne=\"x\",\"y\"\nf=x\\,y\n");
    QTest::newRow("UTF-8") << file("k=\xc3\xa9\n\xc3\xa9=1\n[\xc3\xa9]\nj=\xe6\x97\xa5\n");
    // The bytes of one character are split by an escape or a quote, so decoding before unescaping
    // and decoding after it give different texts.
    QTest::newRow("UTF-8 cut by an escape") << file("k=\xc3\\n\xa9\nj=\xe6\x97\"\xa5\"\n");
    QTest::newRow("not UTF-8") << file("k=\xff\xfe\nj=\xc3\n\xe9=1\n");
    QTest::newRow("byte order mark") << file("\xef\xbb\xbfk=\xc3\xa9\n[s]\nj=\xc3\xa9\n");
    QTest::newRow("byte order mark, then blanks") << file("\xef\xbb\xbf  k=1\n");
    QTest::newRow("byte order mark, then a section")
        << file("\xef\xbb\xbf[s]\nj=\xc3\xa9\n[General]\nk=1\n");
    QTest::newRow("the last value counts") << file("k=1\nk=2\nj=x,y\nj=3\ni=4\ni=@Invalid()\n");
    QTest::newRow("empty") << QByteArray();
}

void TestIniReader::readsWhatQSettingsReads()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_folder.filePath(QStringLiteral("file%1.evp").arg(++m_files));
    const QString difference = IniReadDifference::of(bytes, path);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// What a preset file gives its reader: the texts of its keys, lists and objects refused.
void TestIniReader::valuesOfAPresetFile()
{
    const IniReader reader(file("[view]\npar2=x,y\n[global]\npar1= 5 \nname=\"A, B\"\n"
                                "par3=@Variant(\\0\\0\\0\\x2)\n"));
    QVERIFY(reader.isWellFormed());
    const QVector<IniReader::Entry> &entries = reader.entries();
    // The order is part of the check: [global] comes before [view] although the file has it
    // second, and inside a group the file's order stays, par1 before name.
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].key, QStringLiteral("global/par1"));
    QCOMPARE(entries[0].text, QStringLiteral("5"));
    QVERIFY(entries[0].isText);
    QCOMPARE(entries[1].key, QStringLiteral("global/name"));
    QCOMPARE(entries[1].text, QStringLiteral("A, B"));
    QCOMPARE(entries[2].key, QStringLiteral("global/par3"));
    QVERIFY(!entries[2].isText && !entries[2].isList && entries[2].text.isEmpty());
    QCOMPARE(entries[3].key, QStringLiteral("view/par2"));
    QVERIFY(!entries[3].isText && entries[3].isList && entries[3].text.isEmpty());
}

QTEST_GUILESS_MAIN(TestIniReader)
#include "tst_inireader.moc"
