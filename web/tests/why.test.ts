// The "Why?" pane: the selected event's explanation is the runner's --explain text for that
// line, in the page's language.
import { execFileSync } from "node:child_process";
import { cliPath, expect, fill, open, startRun, test } from "./support";

/// The explanations that `vorlik-cli --print --explain --lang lang` prints for the run:
/// each line of the log is followed by its explanation, indented by four blanks.
function cliExplanations(seed: number, values: number[], lang: string): string[] {
  const [n, d, m, s] = values.map(String);
  const out = execFileSync(cliPath, [
    "--seed", String(seed), "-n", n, "-d", d, "-m", m, "-s", s,
    "-o", "/dev/null", "--print", "--explain", "--lang", lang,
  ]).toString("utf8");
  return out.split("\n").filter((line) => line.startsWith("    ")).map((line) => line.slice(4));
}

test("the Why pane explains the selected event as vorlik-cli --explain does, in both languages", async ({ page }) => {
  const seed = 3790209704;
  const values = [8, 120, 30, 12];
  await open(page, `#seed=${seed}`);
  await fill(page, values);
  await startRun(page, 1);
  const english = cliExplanations(seed, values, "en");
  const russian = cliExplanations(seed, values, "ru");
  expect(english.length).toBeGreaterThan(20);
  expect(russian.length).toBe(english.length);

  const pane = page.getByRole("region", { name: "Why?" });
  const explanation = pane.locator("#why-explanation");
  const timeline = page.getByRole("group", { name: "Timeline" });
  await timeline.focus();
  await page.keyboard.press("Home");
  await expect(pane).toHaveText(`Line 1: ${english[0]}`);
  for (let i = 1; i <= 12; i++) {
    await page.keyboard.press("ArrowRight");
    await expect(pane).toHaveText(`Line ${i + 1}: ${english[i]}`);
  }
  await page.keyboard.press("End");
  await expect(pane).toHaveText(`Line ${english.length}: ${english[english.length - 1]}`);
  await expect(explanation).toHaveAttribute("lang", "en");

  // Switching the language explains the same event again, in Russian.
  await page.getByLabel("Language").selectOption("ru");
  const paneRu = page.getByRole("region", { name: "Почему?" });
  const explanationRu = paneRu.locator("#why-explanation");
  await expect(paneRu).toHaveText(`Строка ${russian.length}: ${russian[russian.length - 1]}`);
  await expect(explanationRu).toHaveAttribute("lang", "ru");
  await page.getByRole("group", { name: "Диаграмма" }).focus();
  await page.keyboard.press("Home");
  await expect(paneRu).toHaveText(`Строка 1: ${russian[0]}`);
});
