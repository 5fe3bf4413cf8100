// The web site beside the API: headers, compression, caching, and no path
// that leads outside the site folder.
#include "support/ServerTest.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace roadside::test {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before a link or a file time is set on it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += line;
    return s;
}

// Every test gets a freshly built folder and its own server. server_ is destroyed before the
// inherited dir_, so the process ends before the folder it serves can go.
class Site : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        site_ = fs::path(dir_.path()) / "site";
        write(site_ / "index.html",
              "<!doctype html><title>Roadside</title>" + repeated("<p>station</p>\n", 40));
        write(site_ / "sw.js", repeated("self.addEventListener('fetch', () => {});\n", 20));
        write(site_ / "page.js", repeated("console.log('page');\n", 40));
        write(site_ / "roadside.0a1b2c3d4e.js", repeated("var versioned = 1;\n", 40));
        // The length 8 must be given: the text starts with a zero byte, so as a plain C string it
        // would be empty. 64 copies make 512 bytes.
        write(site_ / "roadside.wasm", repeated(std::string("\0asm\1\0\0\0", 8), 64));
        // The build's Brotli forms (the server sends them as they are): one
        // as new as its file, one older than its file, one a symlink.
        write(site_ / "roadside.wasm.br", "brotli form of the wasm");
        write(site_ / "sw.js.br", "stale brotli form");
        write(fs::path(dir_.path()) / "outside.br", "not for the web");
        // The link's target exists, so when a client accepting only "br" gets the plain page.js,
        // the link was passed over and not merely found broken.
        fs::create_symlink(fs::path(dir_.path()) / "outside.br", site_ / "page.js.br");
        write(site_ / "icon-192.png", repeated("\x89PNG....", 64));
        write(site_ / "help" / "index.html", "<!doctype html><title>Help</title>");
        write(site_ / ".env", "SECRET=1");
        write(fs::path(dir_.path()) / "secret.txt", "not for the web");
        fs::create_symlink(fs::path(dir_.path()) / "secret.txt", site_ / "leak.txt");
        fs::create_directory_symlink(dir_.path(), site_ / "up");
        fs::create_symlink(site_ / "page.js", site_ / "alias.js");
        // Ages are set from a file's own timestamp, not left to how fast the files were written:
        // sw.js.br ends an hour older than sw.js, roadside.wasm.br a second newer than sw.js,
        // which is written just before roadside.wasm.
        const auto now = fs::last_write_time(site_ / "sw.js");
        fs::last_write_time(site_ / "sw.js.br", now - std::chrono::hours(1));
        fs::last_write_time(site_ / "roadside.wasm.br", now + std::chrono::seconds(1));
        // Started last, so the server finds all files, links and times in place.
        server_ = startServer({"--site", site_.string()});
        ASSERT_TRUE(server_->started());
    }

    std::string file(const std::string& name) {
        std::ifstream in(site_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path site_;
    std::unique_ptr<ServerProcess> server_;
};

// One request and its expected reply. Status, type and encoding are compared in every row, so an
// empty encoding demands a reply without Content-Encoding; an empty cacheControl or file skips
// that check.
struct FileCase {
    std::string target;
    const char* acceptEncoding;
    int status;
    const char* type;         // expected Content-Type ("" = not checked)
    const char* cacheControl; // expected Cache-Control ("" = not checked)
    const char* encoding;     // expected Content-Encoding: "", "gzip" or "br"
    const char* file;         // expected body (the file under the site), "" = not checked
};

TEST_P(Site, FilesAreServedWithTheirHeaders) {
    // The same header can lead to different forms: "*" gets Brotli for roadside.wasm, which has a
    // usable .br beside it, but gzip for page.js, whose .br is a link. "gzip;q=0, deflate" refuses
    // gzip and so gets the plain file, and "BR" shows that case does not matter. Only the script
    // with a version in its name may be cached for good.
    const FileCase cases[] = {
        {"/", "", 200, "text/html; charset=utf-8", "no-cache", "", "index.html"},
        {"/index.html", "gzip, deflate, br", 200, "text/html; charset=utf-8", "no-cache", "gzip",
         "index.html"},
        {"/?test", "", 200, "text/html; charset=utf-8", "no-cache", "", "index.html"},
        {"/sw.js", "gzip", 200, "text/javascript; charset=utf-8", "no-cache", "gzip", "sw.js"},
        {"/page.js", "gzip;q=0, deflate", 200, "text/javascript; charset=utf-8", "no-cache", "", "page.js"},
        {"/page.js", "*", 200, "text/javascript; charset=utf-8", "no-cache", "gzip", "page.js"},
        {"/roadside.0a1b2c3d4e.js", "gzip", 200, "text/javascript; charset=utf-8",
         "public, max-age=31536000, immutable", "gzip", "roadside.0a1b2c3d4e.js"},
        {"/roadside.wasm", "gzip", 200, "application/wasm", "no-cache", "gzip", "roadside.wasm"},
        {"/roadside.wasm", "gzip, deflate, br", 200, "application/wasm", "no-cache", "br",
         "roadside.wasm.br"},
        {"/roadside.wasm", "BR", 200, "application/wasm", "no-cache", "br", "roadside.wasm.br"},
        {"/roadside.wasm", "br;q=0, gzip", 200, "application/wasm", "no-cache", "gzip", "roadside.wasm"},
        {"/roadside.wasm", "*", 200, "application/wasm", "no-cache", "br", "roadside.wasm.br"},
        {"/sw.js", "gzip, br", 200, "text/javascript; charset=utf-8", "no-cache", "gzip",
         "sw.js"}, // stale .br
        {"/page.js", "br", 200, "text/javascript; charset=utf-8", "no-cache", "",
         "page.js"}, // a symlinked .br
        {"/icon-192.png", "gzip", 200, "image/png", "no-cache", "", "icon-192.png"},
        {"/help/", "", 200, "text/html; charset=utf-8", "no-cache", "", "help/index.html"},
        {"/alias.js", "", 200, "text/javascript; charset=utf-8", "", "", "page.js"}, // a link inside the site
        {"/missing.js", "", 404, "application/json", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " accepting '" + c.acceptEncoding + "'");
        std::vector<Header> headers;
        if (*c.acceptEncoding) headers.push_back({"Accept-Encoding", c.acceptEncoding});
        auto r = request(server_->port(), "GET", c.target, "", headers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.header("content-type"), c.type);
        if (*c.cacheControl) {
            EXPECT_EQ(r.header("cache-control"), c.cacheControl);
        }
        EXPECT_EQ(r.header("content-encoding"), c.encoding);
        if (*c.file) {
            // A Brotli body is compared undecoded with the .br file, which here holds plain words.
            // gunzip() gives an empty string for a damaged stream, so that fails against the
            // file's text.
            EXPECT_EQ(std::string(c.encoding) == "gzip" ? gunzip(r.body) : r.body, file(c.file));
        }
        // Every reply carries the policy.
        EXPECT_NE(r.header("content-security-policy").find("frame-ancestors 'none'"), std::string::npos);
        EXPECT_EQ(r.header("x-content-type-options"), "nosniff");
    }
}

TEST_P(Site, NoPathLeadsOutOfTheSite) {
    // The targets go into the request line untouched, so the server does all the decoding:
    // "/%2E%2E%2Fsecret.txt" stands for "/../secret.txt", and %5c is a backslash. Others name
    // links that lead outside, a dot file, a zero byte, a malformed escape, and a folder without
    // its final slash.
    const char* const targets[] = {
        "/../secret.txt",
        "/help/../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E%2Fsecret.txt",
        "/help/..%2F..%2Fsecret.txt",
        "/..%5csecret.txt",
        "/leak.txt",
        "/page.js.br",
        "/up/secret.txt",
        "/.env",
        "/%2eenv",
        "/index.html%00.js",
        "/bad%zzescape",
        "//etc/passwd",
        "/%2Fetc%2Fpasswd",
        "/help",
    };
    for (const char* t : targets) {
        auto r = request(server_->port(), "GET", t);
        EXPECT_EQ(r.status, 404) << t;
        // Both files that SetUp() puts outside the site contain these words, so a leaked body is
        // caught whichever file it came from and whatever the status.
        EXPECT_EQ(r.body.find("not for the web"), std::string::npos) << t;
        EXPECT_EQ(r.body.find("SECRET"), std::string::npos) << t;
    }
}

TEST_P(Site, RevalidationHeadAndMethods) {
    const int port = server_->port();
    auto first = request(port, "GET", "/page.js");
    const std::string etag = first.header("etag");
    // Stops here without a tag, since the comparisons below would then prove nothing.
    ASSERT_FALSE(etag.empty());
    auto again = request(port, "GET", "/page.js", "", {{"If-None-Match", etag}});
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    // The gzip form has its own tag: the plain one does not revalidate it.
    auto zipped =
        request(port, "GET", "/page.js", "", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
    EXPECT_EQ(zipped.status, 200);
    EXPECT_NE(zipped.header("etag"), etag);
    // Tells caches that the reply depends on this request header, so a stored gzip body is not
    // given to a client that cannot read it.
    EXPECT_EQ(zipped.header("vary"), "Accept-Encoding");
    // So has the Brotli form, and neither revalidates the other.
    auto wasmGz = request(port, "GET", "/roadside.wasm", "", {{"Accept-Encoding", "gzip"}});
    auto wasmBr = request(port, "GET", "/roadside.wasm", "", {{"Accept-Encoding", "br"}});
    EXPECT_NE(wasmBr.header("etag"), wasmGz.header("etag"));
    EXPECT_EQ(request(port, "GET", "/roadside.wasm", "",
                      {{"Accept-Encoding", "br"}, {"If-None-Match", wasmBr.header("etag")}})
                  .status,
              304);
    // Same address, but the tag belongs to the Brotli form: a 304 here would leave the client
    // using the wrong bytes.
    EXPECT_EQ(request(port, "GET", "/roadside.wasm", "",
                      {{"Accept-Encoding", "gzip"}, {"If-None-Match", wasmBr.header("etag")}})
                  .status,
              200);

    auto head = request(port, "HEAD", "/index.html");
    EXPECT_EQ(head.status, 200);
    // The length a GET would have, without the body: 38 bytes of opening markup and 40 lines of
    // 15, so 638.
    EXPECT_EQ(head.header("content-length"), std::to_string(file("index.html").size()));
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(request(port, "POST", "/index.html", "x").status, 405);
    // The API beside it.
    EXPECT_EQ(request(port, "GET", "/api/v1/leaderboard").status, 200);
    EXPECT_EQ(request(port, "GET", "/api/v1/").status, 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, Site, testing::Values(Backend::Sqlite), backendName);

// A folder that is not the built site (build/web instead of build/web/site)
// stops the server at start with a word, instead of "not found" at /.
TEST(SiteFolder, WithoutItsPageTheServerSaysSoAndDoesNotStart) {
    ScratchDir dir;
    const fs::path root = dir.path();
    write(root / "build-web" / "site" / "index.html", "<!doctype html>");
    write(root / "nested" / "page.js", "var x = 1;");
    write(root / "plain-file", "not a folder");
    // This makes index.html itself a folder, so checking only that the name exists would not be
    // enough.
    fs::create_directories(root / "index-folder" / "index.html");
    const struct {
        const char* what;
        fs::path site;
    } cases[] = {
        {"the folder above the site", root / "build-web"},
        {"a folder of other files", root / "nested"},
        {"a file", root / "plain-file"},
        {"a folder that does not exist", root / "missing"},
        {"index.html that is a folder", root / "index-folder"},
    };
    for (const auto& c : cases) {
        const std::string log = (root / "server.log").string();
        // Each round starts without a log, so the message found below cannot come from the round
        // before.
        fs::remove(log);
        ServerProcess server({"--database", (root / "db.sqlite").string(), "--site", c.site.string()}, log);
        EXPECT_FALSE(server.started()) << c.what;
        // Waiting for the exit also means the log is complete when it is read below.
        EXPECT_EQ(server.waitForExit(), 1) << c.what;
        EXPECT_NE(server.log().find("--site " + c.site.string() + ": no index.html in it"), std::string::npos)
            << c.what << ": " << server.log();
    }
    // The control case: with the same database path and a proper site folder the server starts, so
    // the refusals above are due to the folder.
    ServerProcess good(
        {"--database", (root / "db.sqlite").string(), "--site", (root / "build-web" / "site").string()},
        (root / "good.log").string());
    EXPECT_TRUE(good.started());
}

} // namespace
} // namespace roadside::test
