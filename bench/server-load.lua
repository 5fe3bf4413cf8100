-- wrk script for bench/server-load: score posts or leaderboard reads, each
-- request with the next player's token from the file ROADSIDE_BENCH_TOKENS.
local mode = os.getenv("ROADSIDE_BENCH_MODE")
local tokens = {}
for line in io.lines(os.getenv("ROADSIDE_BENCH_TOKENS")) do
  tokens[#tokens + 1] = line
end
local n = 0

function init(args)
  -- Threads start at different players.
  n = math.random(1, #tokens)
end

function request()
  n = n + 1
  local headers = { ["Authorization"] = "Bearer " .. tokens[(n % #tokens) + 1] }
  if mode == "scores" then
    headers["Content-Type"] = "application/json"
    -- Rising scores: nearly every post is a new best, a real write.
    return wrk.format("POST", "/api/v1/scores", headers, string.format('{"score": %.0f}', os.time() * 1000000 + n))
  end
  return wrk.format("GET", "/api/v1/leaderboard?limit=10", headers)
end
