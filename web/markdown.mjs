// Turns the Markdown of docs/model.md and its translation into HTML for the page's help, at
// build time: the subset those files use (ATX headings, paragraphs, bulleted and numbered
// lists with their continuation lines, pipe tables, fenced code, `code`, **bold**, *italic*
// and links). Every text is escaped, so no markup of the source reaches the page. A link to a
// heading of the same file stays a link (the page scrolls to it); one to another file or
// address becomes its text, since the page is one file that works offline. A table or a
// block of code that may scroll sideways takes the focus, for the keyboard.

/// The escaped text.
function escape(text) {
  return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
}

/// The anchor of a heading as GitHub makes it: lower case, punctuation dropped, blanks as
/// hyphens; prefixed so that it cannot meet an id of the page.
export function slug(text, prefix) {
  const plain = text
    .replace(/`([^`]*)`/g, "$1")
    .replace(/\*+/g, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}\s_-]/gu, "")
    .trim()
    .replace(/\s/g, "-");
  return prefix + plain;
}

/// A line's inline Markdown as HTML.
function inline(text, prefix) {
  let out = "";
  let rest = text;
  const patterns = [
    [/^`([^`]+)`/, (m) => `<code>${escape(m[1])}</code>`],
    [/^\*\*(.+?)\*\*/, (m) => `<strong>${inline(m[1], prefix)}</strong>`],
    [/^\*([^*\s][^*]*?)\*/, (m) => `<em>${inline(m[1], prefix)}</em>`],
    [
      /^\[([^\]]+)\]\(([^)\s]+)\)/,
      (m) =>
        m[2].startsWith("#")
          ? `<a href="#${escape(prefix + m[2].slice(1))}" data-help-anchor>${inline(m[1], prefix)}</a>`
          : inline(m[1], prefix),
    ],
  ];
  while (rest.length > 0) {
    let matched = false;
    for (const [pattern, render] of patterns) {
      const m = rest.match(pattern);
      if (m !== null) {
        out += render(m);
        rest = rest.slice(m[0].length);
        matched = true;
        break;
      }
    }
    if (!matched) {
      // Up to the next character that may open an inline element.
      const next = rest.slice(1).search(/[`*[]/);
      const take = next < 0 ? rest.length : next + 1;
      out += escape(rest.slice(0, take));
      rest = rest.slice(take);
    }
  }
  return out;
}

function cells(row) {
  return row.trim().replace(/^\|/, "").replace(/\|$/, "").split("|").map((c) => c.trim());
}

/// The HTML of markdown; headings' ids begin with prefix, and the first heading is h{top}.
export function markdownToHtml(markdown, prefix, top = 2) {
  const lines = markdown.replace(/\r\n/g, "\n").split("\n");
  const out = [];
  let i = 0;
  const isBlockStart = (line) =>
    /^(#{1,6} |```|\s*[-*] |\s*\d+\. |\|)/.test(line) || line.trim() === "";
  while (i < lines.length) {
    const line = lines[i];
    if (line.trim() === "") {
      i++;
      continue;
    }
    const heading = line.match(/^(#{1,6}) (.*)$/);
    if (heading) {
      const level = Math.min(6, heading[1].length + top - 1);
      out.push(`<h${level} id="${escape(slug(heading[2], prefix))}">${inline(heading[2], prefix)}</h${level}>`);
      i++;
      continue;
    }
    if (line.startsWith("```")) {
      const code = [];
      for (i++; i < lines.length && !lines[i].startsWith("```"); i++) {
        code.push(lines[i]);
      }
      i++;
      out.push(`<pre tabindex="0"><code>${escape(code.join("\n"))}</code></pre>`);
      continue;
    }
    if (line.startsWith("|")) {
      const head = cells(line);
      i += 2; // the header and its rule
      const rows = [];
      for (; i < lines.length && lines[i].startsWith("|"); i++) {
        rows.push(cells(lines[i]));
      }
      out.push(
        `<div class="help-table" tabindex="0"><table><thead><tr>${head.map((c) => `<th scope="col">${inline(c, prefix)}</th>`).join("")}</tr></thead>` +
          `<tbody>${rows.map((r) => `<tr>${r.map((c) => `<td>${inline(c, prefix)}</td>`).join("")}</tr>`).join("")}</tbody></table></div>`,
      );
      continue;
    }
    const item = line.match(/^(\s*)([-*]|\d+\.) (.*)$/);
    if (item) {
      const ordered = /\d/.test(item[2]);
      const items = [];
      while (i < lines.length) {
        const m = lines[i].match(/^(\s*)([-*]|\d+\.) (.*)$/);
        if (m === null || /\d/.test(m[2]) !== ordered) {
          break;
        }
        const text = [m[3]];
        // Its continuation lines, indented, up to the next item or block.
        for (i++; i < lines.length && /^\s+\S/.test(lines[i]) && !/^\s*([-*]|\d+\.) /.test(lines[i]); i++) {
          text.push(lines[i].trim());
        }
        items.push(`<li>${inline(text.join(" "), prefix)}</li>`);
      }
      const tag = ordered ? "ol" : "ul";
      out.push(`<${tag}>${items.join("")}</${tag}>`);
      continue;
    }
    const paragraph = [line.trim()];
    for (i++; i < lines.length && !isBlockStart(lines[i]); i++) {
      paragraph.push(lines[i].trim());
    }
    out.push(`<p>${inline(paragraph.join(" "), prefix)}</p>`);
  }
  return out.join("\n");
}
