/*
 * Runs HTTP requests against a scripted server on the loopback address, with the client pumped by
 * frames of a headless app. A test queues the server's answers first, starts a request, and steps
 * frames until the completion has run, since completions arrive during a frame and not inside Get.
 * The Subscription returned by Get has to be kept for as long as the answer is wanted: letting it
 * go cancels the request. Transfers take real time, so the waiting loops sleep between frames and
 * are bounded, which turns a hang into a failed check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/Http.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace engine;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;
using namespace std::chrono_literals;

namespace {

// Steps frames (with a little real time between them, since transfers run in real time) until the
// request completes; the response and the frame count at completion.
class NetTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so app already exists when the client is attached
    // to it.
    NetTest() { Http::AttachTo(app.app()); }

    struct Result {
        HttpResponse response;
        std::int64_t frame = 0;
    };

    // Returns nullopt if nothing completes within 30 s. The callback writes to the local result by
    // reference; request is declared after it and so is destroyed first, which leaves no callback
    // pointing at a dead local.
    std::optional<Result> Fetch(const std::string& url, HttpOptions options = {}) {
        std::optional<Result> result;
        Subscription request = Http::Get(url, [&](const HttpResponse& r) {
            EXPECT_FALSE(result.has_value()) << "completion delivered twice";
            result = Result{r, Time::frameCount()};
        }, options);
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!result && std::chrono::steady_clock::now() < deadline) {
            app.Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return result;
    }

    testing_support::HeadlessApp app;
    LoopbackHttpServer server;
};

TEST_F(NetTest, SuccessDeliversStatusAndBodyOnTheMainThreadDuringAFrame) {
    server.Push(ScriptedResponse::Ok(R"({"configs":[]})"));
    const auto mainThread = std::this_thread::get_id();
    std::thread::id deliveredOn;
    bool done = false;
    Subscription request = Http::Get(server.Url("/config?t=1"), [&](const HttpResponse& r) {
        deliveredOn = std::this_thread::get_id();
        done = true;
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, R"({"configs":[]})");
    });
    EXPECT_FALSE(done) << "a completion never runs inside Get";
    for (int i = 0; i < 5000 && !done; ++i) {
        app.Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(deliveredOn, mainThread);
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/config?t=1"});
    EXPECT_EQ(Http::ActiveCount(), 0);
}

struct FailureCase {
    const char* name;
    ScriptedResponse response;
    HttpOptions options;
    // 0 where no HTTP response arrived. A body over the cap still reports 200, so a caller has to
    // look at ok() and not at the status alone.
    long status;
    // A part of the message, not the whole: "mpty reply" matches with a capital or a small first
    // letter.
    const char* errorContains;
};

class NetFailure : public NetTest, public ::testing::WithParamInterface<FailureCase> {};

HttpOptions Quick(double connect, double total, std::size_t cap = 1 << 20) {
    HttpOptions o;
    o.connectTimeoutSeconds = connect;
    o.totalTimeoutSeconds = total;
    o.maxBodyBytes = cap;
    return o;
}

TEST_P(NetFailure, ReportsAnErrorAndStillCompletesOnce) {
    const FailureCase& c = GetParam();
    server.Push(c.response);
    auto result = Fetch(server.Url("/doc"), c.options);
    ASSERT_TRUE(result.has_value()) << "no completion";
    EXPECT_FALSE(result->response.ok());
    EXPECT_EQ(result->response.status, c.status);
    EXPECT_NE(result->response.error.find(c.errorContains), std::string::npos) << result->response.error;
}

// The two timeouts allow 0.3 s in total against silence or an answer 2 s away. Both oversized
// bodies exceed a cap of 4096, but a chunked one carries no total length up front, so its bytes
// must be counted as they arrive. The case names become test names and must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetFailure,
    ::testing::Values(
        FailureCase{"ErrorStatus", ScriptedResponse::Status(404, "missing"), {}, 404, "HTTP 404"},
        FailureCase{"ServerError", ScriptedResponse::Status(503), {}, 503, "HTTP 503"},
        FailureCase{"ClosedWithoutAnswer", ScriptedResponse::Close(), {}, 0, "mpty reply"},
        FailureCase{"SilentServerTimesOut", ScriptedResponse::Silence(), Quick(1, 0.3), 0, "timed out"},
        FailureCase{"SlowAnswerTimesOut", ScriptedResponse::Ok("late").After(2000ms), Quick(1, 0.3), 0, "timed out"},
        FailureCase{"AnnouncedBodyOverCap", ScriptedResponse::Ok(std::string(5000, 'x')), Quick(1, 5, 4096), 200,
                    "body exceeds 4096 bytes"},
        FailureCase{"ChunkedBodyOverCap", ScriptedResponse::Ok(std::string(50000, 'x')).Chunked(), Quick(1, 5, 4096),
                    200, "body exceeds 4096 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTest, RefusedConnectionIsAnError) {
    auto result = Fetch(LoopbackHttpServer::RefusedUrl(), Quick(1, 2));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->response.ok());
    EXPECT_EQ(result->response.status, 0);
    EXPECT_FALSE(result->response.error.empty());
}

TEST_F(NetTest, BodyAtTheCapIsAccepted) {
    // Exactly 4096 bytes against a cap of 4096: the limit is inclusive.
    server.Push(ScriptedResponse::Ok(std::string(4096, 'y')).Chunked());
    auto result = Fetch(server.Url(), Quick(1, 5, 4096));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->response.ok()) << result->response.error;
    EXPECT_EQ(result->response.body.size(), 4096u);
}

TEST_F(NetTest, OnlyHttpAddressesAreFetched) {
    // A URL with another scheme must not read the local file. It still completes, with an error
    // and an empty body, so the caller needs no separate path for it.
    auto result = Fetch("file:///etc/hostname");
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->response.ok());
    EXPECT_TRUE(result->response.body.empty());
}

TEST_F(NetTest, DisposingTheHandleCancelsTheCompletion) {
    server.Push(ScriptedResponse::Ok("late").After(200ms));
    bool called = false;
    {
        Subscription request = Http::Get(server.Url(), [&](const HttpResponse&) { called = true; });
        // Waits until the server has the request, so that leaving the scope cancels a transfer
        // under way and not one that has yet to start.
        for (int i = 0; i < 5000 && server.RequestCount() == 0; ++i) {
            app.Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(server.RequestCount(), 1);
    }
    EXPECT_EQ(Http::ActiveCount(), 0);
    // At least 400 ms pass here, twice the server's delay, so a completion that survived the
    // cancellation would have shown up.
    for (int i = 0; i < 40; ++i) {
        app.Frames(1);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(called);
}

TEST_F(NetTest, ACompletionMayStartTheNextRequest) {
    // The configuration download retries from inside its completion.
    server.Push(ScriptedResponse::Status(500));
    server.Push(ScriptedResponse::Ok("second"));
    std::string secondBody;
    Subscription second;
    Subscription first = Http::Get(server.Url("/1"), [&](const HttpResponse&) {
        // The new handle is stored outside the callback, because a local one would be destroyed on
        // return and cancel the second request. Both second and secondBody are declared before
        // first and so outlive it.
        second = Http::Get(server.Url("/2"), [&](const HttpResponse& r) { secondBody = r.body; });
    });
    for (int i = 0; i < 5000 && secondBody.empty(); ++i) {
        app.Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(secondBody, "second");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/1", "/2"}));
}

}  // namespace

namespace {
TEST_F(NetTest, OfflineRequestsFailOnTheNextPumpWithoutReachingTheServer) {
    server.Push(ScriptedResponse::Ok("never"));
    Http::SetOffline(true);
    bool cancelledCalled = false;
    Subscription cancelled = Http::Get(server.Url("/cancelled"), [&](const HttpResponse&) { cancelledCalled = true; });
    // Disposed before a frame has run, so the pending offline failure must be dropped as well.
    cancelled.Dispose();
    const std::int64_t asked = Time::frameCount();
    const auto result = Fetch(server.Url("/offline"));
    // Switched back before the first assertion: a failing ASSERT returns at once and would leave
    // the client offline for later tests.
    Http::SetOffline(false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->response.error, "offline");
    // Fails one frame after it was asked for, the same rule as online: the completion does not run
    // inside Get.
    EXPECT_EQ(result->frame, asked + 1);
    EXPECT_FALSE(cancelledCalled);
    EXPECT_EQ(server.RequestCount(), 0);
    // Online again, the next request goes out.
    const auto online = Fetch(server.Url("/online"));
    ASSERT_TRUE(online.has_value());
    // The answer queued at the top is still there, which confirms that the offline requests did
    // not use it up.
    EXPECT_EQ(online->response.body, "never");
}
}  // namespace
