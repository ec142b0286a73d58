/*
 * Holds the whole page, with its markup, style and script, as one string constant. On load the
 * script calls show("all"), and each period button calls show with its own data-period. show marks
 * the pressed button, fetches up to 100 scores as JSON and rebuilds the table body, numbering rows
 * from 1 in the order the answer gives them. Each row's watch and download links are built from
 * the score's id. When the fetch fails or the answer is an error, the message goes to the status
 * line and the rows already shown stay, since they are cleared only after the JSON has been read.
 */
#include "server/leaderboard_page.h"

namespace flagrunner::server {

// Rows are built with textContent, never as markup: initials and numbers come from the store.
const char* leaderboardPage() {
    // The URLs are relative, so the page also works under a path prefix: at /leaderboard
    // "api/scores" resolves to /api/scores, and at /game/leaderboard to /game/api/scores. A
    // data-period value is sent as the period parameter, except "daily", which selects api/daily/
    // with a date instead; toISOString is in UTC, and its first ten characters are the year, month
    // and day. Ids go through encodeURIComponent so that a slash or an ampersand in one cannot
    // change the URL. The raw string ends at the first parenthesis followed by html and a quote,
    // so the page must not contain that sequence. The caller gets static storage and must not free
    // it.
    return R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Flag Runner - world leaderboard</title>
<link rel="icon" type="image/png" sizes="192x192" href="icon-192.png">
<style>
  body { margin: 0; background: #0b0d1f; color: #fff; font: 18px/1.4 system-ui, sans-serif; }
  main { max-width: 40rem; margin: 0 auto; padding: 1rem; }
  h1 { color: #ffeb04; font-size: 1.6rem; margin: 0.5rem 0 1rem; }
  nav { display: flex; gap: 0.5rem; margin-bottom: 1rem; }
  nav button { flex: 1; min-height: 48px; font-size: 1rem; border: 0; border-radius: 8px;
               background: #1d2a66; color: #fff; }
  nav button[aria-pressed="true"] { background: #2f6bff; }
  table { width: 100%; border-collapse: collapse; }
  th, td { padding: 0.5rem 0.25rem; text-align: left; border-bottom: 1px solid #223; }
  td.score { text-align: right; font-variant-numeric: tabular-nums; }
  a { color: #73e6ff; display: inline-block; min-height: 48px; line-height: 48px; }
  td.replay { white-space: nowrap; }
  td.replay a { min-width: 48px; padding: 0 0.4rem; text-align: center; }
  a.watch { color: #ffeb04; font-weight: bold; }
  /* A phone held upright has no room for both links side by side. */
  @media (max-width: 30rem) { td.replay a { display: block; } }
  p.note { color: #aab; font-size: 0.9rem; }
  a.play { color: #ffeb04; }
</style>
</head>
<body>
<main>
<h1>World leaderboard</h1>
<nav>
  <button data-period="all" aria-pressed="true">ALL TIME</button>
  <button data-period="week" aria-pressed="false">THIS WEEK</button>
  <button data-period="day" aria-pressed="false">TODAY</button>
  <button data-period="daily" aria-pressed="false">DAILY RUN</button>
</nav>
<table>
  <thead>
    <tr><th>#</th><th>Initials</th><th>Round</th><th class="score">Score</th><th>Replay</th></tr>
  </thead>
  <tbody id="rows"></tbody>
</table>
<p class="note" id="status"></p>
<p class="note">Every score here was played again by the server from its replay. Watch one here,
or download it and watch it with <code>flagrunner --replay FILE</code>.
<a class="play" href="./">Play the game</a></p>
</main>
<script>
const rows = document.getElementById("rows");
const status = document.getElementById("status");
function cell(text, className) {
  const td = document.createElement("td");
  td.textContent = text;
  if (className) td.className = className;
  return td;
}
async function show(period) {
  for (const b of document.querySelectorAll("nav button"))
    b.setAttribute("aria-pressed", String(b.dataset.period === period));
  status.textContent = "Loading...";
  try {
    // The daily run's board is today's (UTC): everyone drove the same mazes.
    const today = new Date().toISOString().slice(0, 10);
    const answer = await fetch(period === "daily" ? "api/daily/" + today + "?limit=100"
                                                  : "api/scores?limit=100&period=" + period);
    if (!answer.ok) throw new Error((await answer.json()).error || answer.statusText);
    const scores = await answer.json();
    rows.replaceChildren();
    scores.forEach((s, i) => {
      const tr = document.createElement("tr");
      tr.append(cell(String(i + 1)), cell(s.initials), cell(String(s.round)),
                cell(String(s.score), "score"));
      const watch = document.createElement("a");
      watch.href = "./?watch=" + encodeURIComponent(s.id);
      watch.textContent = "watch";
      watch.className = "watch";
      const link = document.createElement("a");
      link.href = "api/scores/" + encodeURIComponent(s.id) + "/replay";
      link.textContent = "download";
      const td = document.createElement("td");
      td.className = "replay";
      td.append(watch, link);
      tr.append(td);
      rows.append(tr);
    });
    status.textContent = scores.length ? "" : "No scores yet.";
  } catch (e) {
    status.textContent = "The leaderboard could not be read: " + e.message;
  }
}
for (const b of document.querySelectorAll("nav button"))
  b.addEventListener("click", () => show(b.dataset.period));
show("all");
</script>
</body>
</html>
)html";
}

}  // namespace flagrunner::server
