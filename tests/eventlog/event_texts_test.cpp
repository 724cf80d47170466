#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "eventlog/event_texts.h"

namespace stratocue::eventlog {
namespace {

using namespace std::chrono;

TEST(EventTexts, LineIsTheUtcTimeAndTheEventOnOneLine) {
    const auto time = sys_days{year{2026} / 12 / 8} + 11h + 5min + 3s + 7ms;
    const std::string end(kLineEnd);
    EXPECT_EQ(logLine(time, "link lost: time-out"), "2026-12-08 11:05:03.007Z link lost: time-out" + end);
    EXPECT_EQ(logLine(time, "report\r\nKSEA\t1"), "2026-12-08 11:05:03.007Z report  KSEA 1" + end);
}

TEST(EventTexts, UrlKeepsNothingSecret) {
    const struct {
        const char* name;
        const char* url;
        const char* kept;
    } cases[] = {
        {"PlainQueryKept", "https://metar.vatsim.net/metar.php?id=KSEA", "https://metar.vatsim.net/metar.php?id=KSEA"},
        {"UserAndPasswordLeftOut", "http://pilot:hunter2@wx.example:8080/m?cod=EGLL",
         "http://wx.example:8080/m?cod=EGLL"},
        {"KeyValueHidden", "https://wx.example/a?ids=KSEA&apiKey=abc&format=raw",
         "https://wx.example/a?ids=KSEA&apiKey=(hidden)&format=raw"},
        {"TokenHiddenWhateverTheCase", "https://wx.example/a?ACCESS_TOKEN=abc",
         "https://wx.example/a?ACCESS_TOKEN=(hidden)"},
        {"FragmentLeftOut", "https://wx.example/a?ids=KSEA#session=abc", "https://wx.example/a?ids=KSEA"},
        {"NoScheme", "/fdwinds/text/sfo.txt", "/fdwinds/text/sfo.txt"},
        {"PositionToATenthOfADegree", "https://wx.example/gfs?latitude=47.4449&LON=-122.3117,0.04&hourly=wind",
         "https://wx.example/gfs?latitude=47.4&LON=-122.3,0.0&hourly=wind"},
    };
    for (const auto& c : cases) EXPECT_EQ(urlWithoutSecrets(c.url), c.kept) << c.name;
}

TEST(EventTexts, RequestLinesNameTheServerAndHideSecretsInTheFailure) {
    const std::string url = "http://me:pw@127.0.0.1:8080/m?key=abc&ids=KSEA";
    EXPECT_EQ(requestText(url, 200, 512, 85ms),
              "request 127.0.0.1:8080 http://127.0.0.1:8080/m?key=(hidden)&ids=KSEA: status 200, 512 bytes, 85 ms");
    EXPECT_EQ(failedRequestText(url, "time-out: no complete answer from " + url + " within 30 s", 30001ms),
              "request 127.0.0.1:8080 http://127.0.0.1:8080/m?key=(hidden)&ids=KSEA: failed after 30001 ms: time-out: "
              "no complete answer from http://127.0.0.1:8080/m?key=(hidden)&ids=KSEA within 30 s");
}

TEST(EventTexts, PositionToATenthOfADegree) {
    EXPECT_EQ(positionText(47.4449, -122.3117), "47.4 -122.3");
    EXPECT_EQ(positionText(-33.96, 151.18), "-34.0 151.2");
    EXPECT_EQ(positionText(-0.04, 0.0), "0.0 0.0");  // no "-0.0"
}

TEST(EventTexts, StartTellsTheVersion) { EXPECT_TRUE(startText().starts_with("start Stratocue 1.")) << startText(); }

}  // namespace
}  // namespace stratocue::eventlog
