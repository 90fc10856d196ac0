// Message HTML to blocks against the bare HTML parse of the same bodies:
// 1,000 realistic bodies of about 1 KB, as the chat server writes them.
#include "core/widgets/message/message_html_converter.h"
#include "bench_smoke.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const QString baseUrl = QStringLiteral("https://chat.example.com");

const QStringList& words()
{
    // The space that ends the first literal line keeps its last word apart from the first word of
    // the next.
    static const QStringList list = QStringLiteral(
        "release migration folder pinned channel topic review deploy server client cache upload thumbnail "
        "schedule meeting design draft build tests green merged branch figure table chart latency memory")
                                        .split(QLatin1Char(' '));
    return list;
}

QString sentence(int seed, int length)
{
    QStringList picked;
    // The list has 27 words and 13 shares no factor with 27, so a sentence of up to 27 words
    // repeats none. Seed 1 picks indexes 7, 20, 6 and so on. The same seed gives the same
    // sentence, which keeps the bodies equal from run to run.
    for (int i = 0; i < length; ++i)
        picked << words().at((seed * 7 + i * 13) % words().size());
    return picked.join(QLatin1Char(' '));
}

// One body of about 1 KB: paragraphs with mentions, emoji, code and links,
// a quote, a code block, and an upload (image or file) every other message.
QString body(int n)
{
    QString html;
    // The first arg fills both %1 places, the user id and the page number, with a value from 1 to
    // 40: n = 85 gives 6.
    html += QStringLiteral("<p>Hi <span class=\"user-mention\" data-user-id=\"%1\">@Ann Lee</span>, the %2 "
                           "<span aria-label=\"rocket\" class=\"emoji emoji-1f680\" role=\"img\" title=\"rocket\">:rocket:</span> "
                           "is <strong>done</strong>; see <a href=\"https://docs.example.org/page/%1\">the notes</a> and "
                           "<code>make check</code>.</p>\n")
                .arg(n % 40 + 1)
                .arg(sentence(n, 12));
    html += QStringLiteral("<blockquote>\n<p>%1 <em>%2</em></p>\n</blockquote>\n").arg(sentence(n + 1, 14), sentence(n + 2, 4));
    // The less-than sign is written as an entity, so the parser reads it as text of the code and
    // not as the start of a tag.
    html += QStringLiteral("<div class=\"codehilite\" data-code-language=\"Python\"><pre><span></span><code>"
                           "<span class=\"k\">def</span> <span class=\"nf\">run</span>(n):\n    <span class=\"k\">return</span> n &lt; %1\n"
                           "</code></pre></div>\n")
                .arg(n);
    html += QStringLiteral("<p>%1 <span class=\"user-mention silent\" data-user-id=\"7\">Bob</span> "
                           "<span aria-label=\"smile\" class=\"emoji emoji-1f604\" role=\"img\" title=\"smile\">:smile:</span></p>\n")
                .arg(sentence(n + 3, 16));
    // Even numbers get an image and odd ones a file, so the 1,000 bodies hold 500 of each.
    if (n % 2 == 0) {
        // The single arg fills all three %1 places, so the link, the preview's link and the
        // thumbnail name the same upload.
        html += QStringLiteral("<p><a href=\"/user_uploads/2/ab/%1/photo.png\">photo.png</a></p>\n"
                               "<div class=\"message_inline_image\"><a href=\"/user_uploads/2/ab/%1/photo.png\" title=\"photo.png\">"
                               "<img data-original-content-type=\"image/png\" data-original-dimensions=\"1600x1200\" "
                               "src=\"/user_uploads/thumbnail/2/ab/%1/photo.png/840x560.webp\"></a></div>")
                    .arg(n);
    } else {
        html += QStringLiteral("<p><a href=\"/user_uploads/2/ab/%1/report.pdf\">report.pdf</a></p>").arg(n);
    }
    return html;
}

// The same bodies in both forms, at the same indexes: the converter takes QString and gumbo takes
// UTF-8. Encoding them ahead keeps that cost out of the parse time.
struct Corpus {
    std::vector<QString> html;
    std::vector<QByteArray> utf8;
    qint64 bytes = 0;
};

const Corpus& corpus()
{
    static const Corpus built = [] {
        Corpus c;
        for (int n = 0; n < 1000; ++n) {
            c.html.push_back(body(n));
            c.utf8.push_back(c.html.back().toUtf8());
            c.bytes += c.utf8.back().size();
        }
        return c;
    }();
    return built;
}

void parseAll()
{
    for (const QByteArray& text : corpus().utf8) {
        // The parsed tree points into this text instead of copying it, so the text must outlive
        // the output. Here the corpus holds it.
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.constData(), size_t(text.size()));
        benchmark::DoNotOptimize(output);
        // Freeing the tree is part of the measured time. It takes the same options as the parse
        // because they carry the allocator.
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
}

void convertAll()
{
    // Keeps the compiler from dropping a conversion whose result is not used.
    for (const QString& text : corpus().html)
        benchmark::DoNotOptimize(MessageHtmlConverter::convertHtml(text, baseUrl));
}

void BM_GumboParse(benchmark::State& state)
{
    for (auto _ : state)
        parseAll();
}

void BM_Convert(benchmark::State& state)
{
    for (auto _ : state)
        convertAll();
}

// One iteration covers all 1,000 bodies, so its milliseconds read directly as microseconds per
// message.
BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

// Times each call of `work` on its own and returns the middle one, so a few disturbed rounds do
// not shift the result. 21 rounds give index 10, and an even count gives the upper of the two
// middle ones. There must be at least one round.
template <typename F>
double medianSeconds(int rounds, F work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::initialize(argc, argv);
    if (!bench_smoke::runBenchmarks())
        return 1;

    // Checks that conversion yields blocks at all, as the timing of an empty result would mean
    // nothing. It also builds the corpus before the timed rounds if no benchmark has done so.
    const MessageDocument sample = MessageHtmlConverter::convertHtml(corpus().html.front(), baseUrl);
    if (sample.blocks.size() < 3) {
        std::fprintf(stderr, "the sample body did not convert into blocks\n");
        return 1;
    }
    // Both measured in this run, one after the other, on the same bodies.
    const double parse = medianSeconds(bench_smoke::pick(21, 1), parseAll);
    const double convert = medianSeconds(bench_smoke::pick(21, 1), convertAll);
    std::printf("bodies: 1000, %.0f bytes on average\n", double(corpus().bytes) / 1000.0);
    // Seconds for 1,000 bodies times 1e6, divided by 1,000, is times 1e3: 0.012 s comes out as 12
    // us per message.
    std::printf("gumbo parse and destroy: %.2f us per message\n", parse * 1e3);
    std::printf("convert: %.2f us per message\n", convert * 1e3);
    // At 3.00, converting a body takes three times as long as parsing and freeing it.
    std::printf("ratio: %.2f\n", convert / parse);
    return 0;
}
