-- wrk script for bench/server-load: score posts or leaderboard reads, each
-- request with the next player's token from the file ROADSIDE_BENCH_TOKENS
-- (mode "board": the leaderboard without a token).
-- Each wrk thread posts for its own players with rising scores, so nearly
-- every post is a new best: a real write.
local threads = 0

function setup(thread)
  thread:set("id", threads)
  threads = threads + 1
end

local mode = os.getenv("ROADSIDE_BENCH_MODE")
local count = tonumber(os.getenv("ROADSIDE_BENCH_THREADS"))
local tokens = {}
local n = 0

function init(args)
  local i = 0
  for line in io.lines(os.getenv("ROADSIDE_BENCH_TOKENS")) do
    if i % count == id then
      tokens[#tokens + 1] = line
    end
    i = i + 1
  end
end

function request()
  n = n + 1
  if mode == "board" then
    -- The leaderboard as anyone sees it: no token, no rank of one's own.
    return wrk.format("GET", "/api/v1/leaderboard?limit=10")
  end
  local headers = { ["Authorization"] = "Bearer " .. tokens[(n % #tokens) + 1] }
  if mode == "scores" then
    headers["Content-Type"] = "application/json"
    -- From ROADSIDE_BENCH_SCORE_BASE when set (a place in the middle of a
    -- seeded board), else above every score so far.
    local base = tonumber(os.getenv("ROADSIDE_BENCH_SCORE_BASE") or "")
    local score = base and (base + n) or (os.time() * 1000000 + n)
    return wrk.format("POST", "/api/v1/scores", headers, string.format('{"score": %.0f}', score))
  end
  if mode == "me" then
    return wrk.format("GET", "/api/v1/me", headers)
  end
  return wrk.format("GET", "/api/v1/leaderboard?limit=10", headers)
end
