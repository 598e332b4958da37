// The help pages work offline and stay whole: every link and picture points
// at a file (and anchor) that exists, no page needs a script or the network,
// every page can be reached from index.html, and the message page quotes
// every message the editor shows, word for word.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every test resolves page names against this folder, which comes from the compile definition
// VOK_HELP_DIR.
const QDir kHelp(QStringLiteral(VOK_HELP_DIR));

// Returns an empty string when the file cannot be opened, so callers see an unreadable page and an
// empty one alike.
QString read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Lists only the html files directly in the help folder, sorted by name; pages in subfolders are
// not returned.
QStringList pages()
{
    return kHelp.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Collects the values of id and name attributes; the attribute must follow white space and its
// value must be in double quotes.
QSet<QString> anchors(const QString& html)
{
    QSet<QString> out;
    static const QRegularExpression re(QStringLiteral(R"re((?:\sid|\sname)\s*=\s*"([^"]+)")re"));
    for (auto it = re.globalMatch(html); it.hasNext();)
        out.insert(it.next().captured(1));
    return out;
}

// Keeps empty values too, because the pattern allows zero characters, so the link test can reject
// href="" explicitly.
QStringList references(const QString& html)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral(R"re(\s(?:href|src)\s*=\s*"([^"]*)")re"));
    for (auto it = re.globalMatch(html); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

// The page's text as the reader sees it: no tags, entities decoded, white
// space collapsed, ruby readings left out.
QString visibleText(QString html)
{
    // Ruby readings are dropped before tags are stripped, otherwise their text would stay in the
    // result; only the rt pattern matches across line breaks.
    html.remove(QRegularExpression(QStringLiteral(R"(<rt>.*?</rt>)"), QRegularExpression::DotMatchesEverythingOption));
    html.remove(QRegularExpression(QStringLiteral(R"(<rp>.*?</rp>)")));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

TEST(Help, EveryLinkAndPictureResolves)
{
    ASSERT_TRUE(pages().contains(QStringLiteral("index.html")));
    for (const QString& page : pages()) {
        const QString html = read(kHelp.filePath(page));
        ASSERT_FALSE(html.isEmpty()) << qPrintable(page);
        for (const QString& ref : references(html)) {
            SCOPED_TRACE((page + QStringLiteral(" -> ") + ref).toStdString());
            ASSERT_FALSE(ref.isEmpty());
            // A colon catches any scheme such as http: or mailto:, and a leading slash catches
            // absolute paths.
            EXPECT_FALSE(ref.contains(QLatin1Char(':'))) << "links must stay inside the help folder";
            EXPECT_FALSE(ref.startsWith(QLatin1Char('/')));
            // "#top" gives an empty file part and resolves to the page itself; "a.html#x" checks
            // a.html and then the anchor x in it.
            const int hash = ref.indexOf(QLatin1Char('#'));
            const QString file = hash < 0 ? ref : ref.left(hash);
            const QString target = file.isEmpty() ? kHelp.filePath(page) : kHelp.filePath(file);
            ASSERT_TRUE(QFileInfo(target).isFile()) << "missing file";
            // Comparing canonical paths catches references that climb out of the folder with "../"
            // but still name an existing file.
            EXPECT_TRUE(QFileInfo(target).canonicalFilePath().startsWith(kHelp.canonicalPath()));
            if (hash >= 0) {
                EXPECT_TRUE(anchors(read(target)).contains(ref.mid(hash + 1))) << "missing anchor";
            }
        }
    }
}

TEST(Help, PagesNeedNoScriptsAndNoNetwork)
{
    // Matches script tags, inline on... event handlers and javascript: links, in any letter case.
    static const QRegularExpression script(QStringLiteral(R"(<script|\son[a-z]+\s*=|javascript:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // In style sheets, any @import or url() that names a host, with or without http: or https:,
    // counts as a network load.
    static const QRegularExpression remote(QStringLiteral(R"re(url\(\s*['"]?(?:https?:)?//|@import)re"));
    for (const QString& page : pages()) {
        const QString html = read(kHelp.filePath(page));
        EXPECT_FALSE(script.match(html).hasMatch()) << qPrintable(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << qPrintable(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"ja\">"))) << qPrintable(page);
    }
    for (const QString& css : kHelp.entryList({QStringLiteral("*.css")}, QDir::Files))
        EXPECT_FALSE(remote.match(read(kHelp.filePath(css))).hasMatch()) << qPrintable(css);
}

TEST(Help, EveryPageIsReachableFromTheIndex)
{
    // Walks the pages breadth first from the index; section drops the anchor part, and only
    // references ending in .html are followed, so "#x" alone is skipped.
    QSet<QString> seen{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const QString& ref : references(read(kHelp.filePath(page)))) {
            const QString file = ref.section(QLatin1Char('#'), 0, 0);
            if (file.endsWith(QStringLiteral(".html")) && !seen.contains(file)) {
                seen.insert(file);
                queue.append(file);
            }
        }
    }
    for (const QString& page : pages())
        EXPECT_TRUE(seen.contains(page)) << qPrintable(page) << " cannot be reached from index.html";
}

// Every message the pupil can meet, in the log or in a message box, as the
// editor words it; printf conversions mark the parts that vary.
const char* const kMessages[] = {
    // log
    "起動しました",
    "USBの準備に成功しました",
    "テヌカとの通信を開始しました",
    "テヌカとの通信を開始しました。",
    "テヌカが見つかりませんでした",
    "テヌカが見つかりませんでした。",
    "テヌカとの通信を終了しました。",
    "テヌカから初期情報を読み込みました。",
    "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。",
    "ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。",
    "機械語データを転送中です。終了するまでハードを取り外さないで下さい。",
    "データを転送中です。終了するまでハードを取り外さないで下さい。",
    "データ転送が完了しました。",
    "データ転送に失敗しました。",
    "図記号が多すぎて、テヌカのプログラムに入りません。",
    "開始か終了が2個以上あるので、テヌカのプログラムを作れません。",
    "デバイスの準備が完了していません。",
    "線引きモードを開始",
    "線引きモードを終了",
    "限界を超えています",
    "ファイルを新規作成しました。",
    "ファイル(%s)から全ての作成領域を読み込みました",
    "ファイル(%s)の読み込みを中止しました",
    "ファイル(%s)に全ての作成領域を保存しました",
    "操作を一つもどしました。(操作履歴残り%d件)",
    // what the chart checks find
    "開始がないので、ロボットは何もしません。",
    "下に線がないので、ロボットはここで止まります。",
    "「はい」に線がないので、センサーが「はい」のとき、ロボットはここで止まります。",
    "「いいえ」に線がないので、センサーが「いいえ」のとき、ロボットはここで止まります。",
    "開始から線でつながっていないので、ここは動きません。",
    "くり返しの外にあるので、このもどるは何もしません。",
    "中にもどるがないので、このくり返しはくり返しません。",
    "時間が 0.00 秒なので、ロボットはほとんど動きません。",
    "動きもセンサーもない輪になっているので、ロボットは止まったまま先へ進みません。",
    "ポート%dをラインセンサーと赤外線センサーの両方に使っています。1つのポートには1つのセンサーしかつけられません。",
    "終了まで行く道がないので、ロボットはとちゅうで止まります。",
    "ロボットの知らない命令なので、ロボットはここで止まります。",
    "問題はありません",
    "エラー %d、注意 %d",
    // message boxes
    "使用可能な図記号は%3d個です",
    "開始は1つのフローチャートに1個です",
    "終了は1つのフローチャートに1個です",
    "くり返しはフローチャートに%d個以内です",
    "もどるはフローチャートに%d個以内です",
    "ラインの途中ポイントが最大数を超えました。",
    "貼り付けるデータがありません",
    "貼り付けできません(使用可能な図記号は%3d個です)",
    "貼り付けできません(開始は1つのフローチャートに1個です)",
    "貼り付けできません(終了は1つのフローチャートに1個です)",
    "貼り付けできません(くり返しはフローチャートに%d個以内です)",
    "貼り付けできません(もどるはフローチャートに%d個以内です)",
    "正常に読み込めません(構文エラー)",
    "<chart chartId=\"%d\" ... \n<fobj id=\"%d\" ...\n周辺に問題があります",
    "Error: %08X\n説明: %s\n",
    "未保存のデータは破棄します。よろしいですか。",
    "ファイルの読み込みを中止しました",
    "操作履歴がありません。",
    "未保存のデータがあります。終了しますか。",
    "スレッド強制停止",
    "フローアイコン画像の読み込み失敗",
    "トップタブ画像の読み込み失敗",
    "ボタン画像の読み込み失敗",
    "ヘルプファイルが見つかりません",
    "HTMLドキュメントに対応したアプリケーションがありません",
    "ヘルプファイルが開けませんでした",
    "ファイルを開けません。",
    "ファイルサイズエラー",
    // information area
    "テヌカ未接続",
    "テヌカ接続中",
    " 電源電圧：%0.1f v\n\n",
    " 電源電圧：?? v\n\n",
    " 電池を交換してください\n\n",
    " 充電してください\n\n",
};

TEST(Help, MessagePageQuotesEveryMessage)
{
    const QString text = visibleText(read(kHelp.filePath(QStringLiteral("messages.html"))));
    ASSERT_FALSE(text.isEmpty());
    // Splits each message on printf conversions and newlines. For example, "エラー %d、注意 %d" gives
    // "エラー " and "、注意 ", which are looked up as "エラー" and "、注意".
    static const QRegularExpression conversion(QStringLiteral(R"(%[0-9.]*[a-zA-Z]|\n)"));
    for (const char* message : kMessages) {
        for (const QString& piece : QString::fromUtf8(message).split(conversion, Qt::SkipEmptyParts)) {
            const QString wanted = piece.simplified();
            // Pieces made only of spaces simplify to nothing and are skipped. For example, "
            // 電源電圧：%0.1f v\n\n" leaves "電源電圧：" and "v".
            if (!wanted.isEmpty()) {
                EXPECT_TRUE(text.contains(wanted)) << "not explained: " << message << " (missing \""
                                                   << wanted.toStdString() << "\")";
            }
        }
    }
}

}  // namespace
