// The page ships a cut-down colour-emoji font: the content check fails when content uses a
// picture the cut lacks.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { root } from "./browser.mjs";

const tool = path.join(root, "tools/emoji_subset.py");
const fullFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const pageFont = path.join(root, "build/web/page-files/NotoColorEmoji.ttf");
const check = (content) => spawnSync("/usr/bin/python3", [tool, "check", content, fullFont, pageFont], { encoding: "utf8" });

test("the page's emoji font has every picture the content uses", () => {
  const r = check(path.join(root, "content"));
  assert.equal(r.status, 0, r.stdout + r.stderr);
});

test("content with a picture the page's font lacks fails the check, naming file and picture", () => {
  const dir = mkdtempSync(path.join(tmpdir(), "aha-emoji-"));
  try {
    // The dodo: in the full font, in no level.
    writeFileSync(path.join(dir, "level_99.json"), JSON.stringify({ sprite: { emoji: "\u{1F9A4}" } }));
    const r = check(dir);
    assert.equal(r.status, 1, r.stdout + r.stderr);
    assert.match(r.stdout, /level_99\.json: uses .* \(U\+1F9A4\), which the page's emoji font .* lacks/);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
