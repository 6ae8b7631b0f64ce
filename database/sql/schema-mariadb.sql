-- Tavo project database: the register tables of the main program and the
-- tables of other programs that it touches. MariaDB / MySQL, utf8mb4.
-- Schema version 1.
--
-- Column order is the order the programs rely on (rows are copied by field
-- position as tab-separated text). Every column is text unless it holds a
-- date, a date and time or a number by nature. Column sizes are our own
-- choice throughout. Lines marked "invented" hold names that the programs do
-- not give; a surrogate key that the programs do not name is always the last
-- column ("invented key") and is hidden in the grids.
--
-- Applied statement by statement by tavo::ApplySchema (database/schema.h);
-- every statement can run again on an existing database.

-- Projects: one row per project, keyed by the project number.
CREATE TABLE IF NOT EXISTS projstat (
  prnr      VARCHAR(20)  NOT NULL,
  promschr  VARCHAR(255) NULL,
  s         VARCHAR(1)   NULL,      -- status letter: A D I P X Y Z
  own       VARCHAR(10)  NULL,
  init      VARCHAR(10)  NULL,
  prplaats  VARCHAR(100) NULL,
  prtoel    VARCHAR(255) NULL,
  options   VARCHAR(50)  NULL,      -- option letters of [ProjectOptions]
  opdrgev   VARCHAR(255) NULL,
  projarch  VARCHAR(255) NULL,
  PRIMARY KEY (prnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Contacts: one row per contact, keyed by idx.
CREATE TABLE IF NOT EXISTS adres (
  idx        INT          NOT NULL AUTO_INCREMENT,
  tavoid     VARCHAR(40)  NULL,
  voorspan   VARCHAR(50)  NULL,
  x          VARCHAR(1)   NULL,
  naam1      VARCHAR(255) NULL,
  naam2      VARCHAR(255) NULL,
  voornaam   VARCHAR(100) NULL,
  init       VARCHAR(20)  NULL,
  department VARCHAR(100) NULL,
  jobtitle   VARCHAR(100) NULL,
  pcbezoek   VARCHAR(20)  NULL,
  hnr        VARCHAR(20)  NULL,
  straat     VARCHAR(255) NULL,
  plaats     VARCHAR(100) NULL,
  postbus    VARCHAR(255) NULL,
  postcode   VARCHAR(20)  NULL,
  postplaats VARCHAR(100) NULL,
  land       VARCHAR(100) NULL,
  tel        VARCHAR(50)  NULL,
  fax        VARCHAR(50)  NULL,
  mobiel     VARCHAR(50)  NULL,
  thuis      VARCHAR(50)  NULL,
  email      VARCHAR(255) NULL,
  www        VARCHAR(255) NULL,
  options    VARCHAR(50)  NULL,     -- option letters of [ContactOptions]
  geo        VARCHAR(100) NULL,
  r          VARCHAR(1)   NULL,
  aanhef     VARCHAR(100) NULL,
  projekt    TEXT         NULL,     -- project numbers joined by ","
  datum      DATE         NULL,
  memo       TEXT         NULL,
  memoxxx    TEXT         NULL,
  skype      VARCHAR(255) NULL,
  ftp        VARCHAR(255) NULL,
  PRIMARY KEY (idx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- adres_naam: the contacts in the order the programs list them (by company,
-- then contact, as the server compares names), so that the first rows of
-- all an office's contacts come straight from it instead of after a sort of
-- them all. Every database gets it here, those made before it existed too,
-- keeping every row.
ALTER TABLE adres
  ADD INDEX IF NOT EXISTS adres_naam (naam1, naam2);

-- Incoming documents (stream "Ingekomen").
CREATE TABLE IF NOT EXISTS i_nrs (
  nummer  VARCHAR(10)  NOT NULL,    -- an integer held as text
  lt      VARCHAR(1)   NULL,        -- document kind letter; empty is stored as "x"
  prnr    VARCHAR(20)  NULL,
  p       VARCHAR(1)   NULL,        -- publication letter: P X -
  s       VARCHAR(1)   NULL,        -- status letter: 1-5 P C D F V X Z
  aut     VARCHAR(10)  NULL,
  own     VARCHAR(10)  NULL,
  aan     VARCHAR(255) NULL,
  datum   DATE         NULL,
  betr    VARCHAR(255) NULL,
  thema   VARCHAR(100) NULL,
  pdate   DATE         NULL,
  docid   VARCHAR(38)  NULL,        -- GUID text, braced (38) or bare (36)
  id      INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  UNIQUE KEY i_nrs_nummer (nummer),      -- one document per number in a register
  KEY i_nrs_nummer_lt (nummer, lt),
  KEY i_nrs_prnr (prnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- nummer_sort and lt_sort: the register's order as the grid sorts it, the
-- number and the letter by their UTF-16 code units, nothing padded, as the
-- program compares text. The server keeps them (invisible: "SELECT *" and
-- the programs do not see them), so that the first rows of a big register
-- come straight from an index instead of after a sort of all its rows.
-- They are added here, after the table is made, so that new databases and
-- those made before they existed get them the same way (keeping every row).
-- The owner's index serves the start's counts of a user's own documents.
ALTER TABLE i_nrs
  ADD COLUMN IF NOT EXISTS nummer_sort VARBINARY(40)
    AS (CAST(CONVERT(nummer USING utf16) AS BINARY)) STORED INVISIBLE,
  ADD COLUMN IF NOT EXISTS lt_sort VARBINARY(4)
    AS (CAST(CONVERT(lt USING utf16) AS BINARY)) STORED INVISIBLE,
  ADD INDEX IF NOT EXISTS i_nrs_sort (nummer_sort, lt_sort),
  ADD INDEX IF NOT EXISTS i_nrs_prnr_sort (prnr, nummer_sort, lt_sort),
  ADD INDEX IF NOT EXISTS i_nrs_own (own);

-- Outgoing documents (stream "Uitgegaan"): the same columns as i_nrs.
CREATE TABLE IF NOT EXISTS w_nrs (
  nummer  VARCHAR(10)  NOT NULL,
  lt      VARCHAR(1)   NULL,
  prnr    VARCHAR(20)  NULL,
  p       VARCHAR(1)   NULL,
  s       VARCHAR(1)   NULL,
  aut     VARCHAR(10)  NULL,
  own     VARCHAR(10)  NULL,
  aan     VARCHAR(255) NULL,
  datum   DATE         NULL,
  betr    VARCHAR(255) NULL,
  thema   VARCHAR(100) NULL,
  pdate   DATE         NULL,
  docid   VARCHAR(38)  NULL,
  id      INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  UNIQUE KEY w_nrs_nummer (nummer),      -- one document per number in a register
  KEY w_nrs_nummer_lt (nummer, lt),
  KEY w_nrs_prnr (prnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The register's order, as for i_nrs.
ALTER TABLE w_nrs
  ADD COLUMN IF NOT EXISTS nummer_sort VARBINARY(40)
    AS (CAST(CONVERT(nummer USING utf16) AS BINARY)) STORED INVISIBLE,
  ADD COLUMN IF NOT EXISTS lt_sort VARBINARY(4)
    AS (CAST(CONVERT(lt USING utf16) AS BINARY)) STORED INVISIBLE,
  ADD INDEX IF NOT EXISTS w_nrs_sort (nummer_sort, lt_sort),
  ADD INDEX IF NOT EXISTS w_nrs_prnr_sort (prnr, nummer_sort, lt_sort),
  ADD INDEX IF NOT EXISTS w_nrs_own (own);

-- Actions (stream "Acties").
CREATE TABLE IF NOT EXISTS takenmemo (
  prnr    VARCHAR(20)  NULL,
  tijd    DATETIME     NULL,
  van     VARCHAR(10)  NULL,
  voor    VARCHAR(10)  NULL,
  s       VARCHAR(1)   NULL,
  betr    VARCHAR(255) NULL,
  id      INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  KEY takenmemo_prnr_tijd (prnr, tijd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Orders, declarations and hour budgets come from the invoicing and planning
-- programs; the main program only lists them whole. Their columns here are
-- invented, enough to list and to fill test rows.
CREATE TABLE IF NOT EXISTS planopdr (
  prnr         VARCHAR(20)   NULL,  -- invented
  omschrijving VARCHAR(255)  NULL,  -- invented
  datum        DATE          NULL,  -- invented
  bedrag       DECIMAL(12,2) NULL,  -- invented
  id           INT           NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS plandecl (
  prnr         VARCHAR(20)   NULL,  -- invented
  omschrijving VARCHAR(255)  NULL,  -- invented
  datum        DATE          NULL,  -- invented
  bedrag       DECIMAL(12,2) NULL,  -- invented
  id           INT           NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS urenbudg (
  prnr         VARCHAR(20)   NULL,  -- invented
  omschrijving VARCHAR(255)  NULL,  -- invented
  uren         DECIMAL(10,2) NULL,  -- invented
  bedrag       DECIMAL(12,2) NULL,  -- invented
  id           INT           NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Values for the pull-down lists of grid columns.
CREATE TABLE IF NOT EXISTS gbnr (
  veld         VARCHAR(64)   NULL,  -- invented: the column the value belongs to
  waarde       VARCHAR(255)  NULL,  -- invented
  omschrijving VARCHAR(255)  NULL,  -- invented
  id           INT           NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Documentation rows, listed whole by the action "Documentatie".
CREATE TABLE IF NOT EXISTS docinfo (
  onderwerp    VARCHAR(255)  NULL,  -- invented
  tekst        TEXT          NULL,  -- invented
  datum        DATE          NULL,  -- invented
  id           INT           NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Calendar periods, one row per month: year, month 1-12, year * 100 + month.
CREATE TABLE IF NOT EXISTS periode (
  jaar     INT NOT NULL,            -- invented name
  maand    INT NOT NULL,            -- invented name
  periode  INT NOT NULL,            -- invented name
  PRIMARY KEY (periode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Projects of the drawing register.
CREATE TABLE IF NOT EXISTS tekprnr (
  prnr      VARCHAR(20)  NOT NULL,
  promschr  VARCHAR(255) NULL,
  PRIMARY KEY (prnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Drawings (the drawing register program); the field order matters: the
-- record editor's option letters "a" to "n" follow it.
CREATE TABLE IF NOT EXISTS teknrs (
  prnr     VARCHAR(20)  NOT NULL,
  aut      VARCHAR(10)  NOT NULL,
  fase     VARCHAR(10)  NULL,
  tnr      VARCHAR(20)  NOT NULL,
  p        VARCHAR(1)   NULL,
  s        VARCHAR(1)   NULL,
  onderw   VARCHAR(255) NULL,
  schaal   VARCHAR(20)  NULL,
  formaat  VARCHAR(10)  NULL,
  tekdat   DATE         NULL,
  tekwak   VARCHAR(2)   NULL,       -- letter of the current change
  tekakt   DATE         NULL,       -- date of the current change
  docid    VARCHAR(38)  NULL,
  pdate    DATE         NULL,
  PRIMARY KEY (prnr, aut, tnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Changes (versions) of a drawing, one letter each.
CREATE TABLE IF NOT EXISTS tekwijz (
  prnr      VARCHAR(20)  NOT NULL,
  aut       VARCHAR(10)  NOT NULL,
  tnr       VARCHAR(20)  NOT NULL,
  wijz      VARCHAR(2)   NOT NULL,  -- change letter
  wijzdat   DATE         NULL,
  wijzinit  VARCHAR(10)  NULL,
  ontv      DATE         NULL,      -- received
  S         VARCHAR(1)   NULL,
  docid     VARCHAR(38)  NULL,
  pdate     DATE         NULL,
  PRIMARY KEY (prnr, aut, tnr, wijz)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Archive locations of a project.
CREATE TABLE IF NOT EXISTS tekloc (
  prnr       VARCHAR(20)  NULL,
  onderdeel  VARCHAR(255) NULL,
  locatie    VARCHAR(255) NULL,
  id         INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  KEY tekloc_prnr_onderdeel (prnr, onderdeel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Link trees of the project web portal: one row per node of a stored tree,
-- in tree order (pre-order); the collection's tree id is 42.
CREATE TABLE IF NOT EXISTS vtnews (
  title      TEXT         NULL,
  memo       MEDIUMTEXT   NULL,
  www        TEXT         NULL,
  pdate      DATETIME     NULL,
  treeid     INT          NULL,
  nodeindex  INT          NULL,       -- the node's place in tree order
  parentid   INT          NULL,       -- nodeindex of the parent; -1 for a top node
  chk        INT          NULL,       -- check state 0..5
  state      INT          NULL,       -- node state flags, one bit each
  id         INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  KEY vtnews_treeid_nodeindex (treeid, nodeindex)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Hours registration: one row per booked period. The last six columns stay
-- last: the hours grid aligns its totals with them.
CREATE TABLE IF NOT EXISTS urenopgv (
  tavoid     VARCHAR(38)  NOT NULL,   -- braced GUID of the entry
  startdt    DATETIME     NULL,
  einddt     DATETIME     NULL,
  prnr       VARCHAR(20)  NULL,
  kcode      VARCHAR(20)  NULL,
  pers       VARCHAR(10)  NULL,
  omschr     VARCHAR(255) NULL,
  uren       DOUBLE       NULL,
  km         DOUBLE       NULL,
  onkost     DOUBLE       NULL,
  intern     DOUBLE       NULL,
  extern     DOUBLE       NULL,
  kosttot    DOUBLE       NULL,
  PRIMARY KEY (tavoid),
  KEY urenopgv_pers_startdt (pers, startdt),
  KEY urenopgv_prnr_kcode (prnr, kcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Projects open for hours.
CREATE TABLE IF NOT EXISTS planproj (
  prnr        VARCHAR(20)  NOT NULL,
  promschr    VARCHAR(255) NULL,
  praktief    TINYINT(1)   NULL,
  own         VARCHAR(10)  NULL,
  pers        VARCHAR(10)  NULL,
  prkosturen  DOUBLE       NULL,
  PRIMARY KEY (prnr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Budgets per project and cost code; a booking needs an open one.
CREATE TABLE IF NOT EXISTS planbudg (
  prnr       VARCHAR(20)  NOT NULL,
  kcode      VARCHAR(20)  NOT NULL,
  omschr     VARCHAR(255) NULL,
  s          VARCHAR(1)   NULL,       -- closed from "x" on (lower-cased)
  budg       DOUBLE       NULL,
  kost       DOUBLE       NULL,
  kosturen   DOUBLE       NULL,
  startdt    DATETIME     NULL,
  einddt     DATETIME     NULL,
  id         INT          NOT NULL AUTO_INCREMENT,  -- invented key
  PRIMARY KEY (id),
  UNIQUE KEY planbudg_prnr_kcode (prnr, kcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Employees; role "-" is no employee, a role holding "dir" is management.
CREATE TABLE IF NOT EXISTS planpers (
  pers       VARCHAR(10)  NOT NULL,
  rol        VARCHAR(50)  NULL,
  PRIMARY KEY (pers)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cost codes.
CREATE TABLE IF NOT EXISTS plankcode (
  kcode      VARCHAR(20)  NOT NULL,
  komschr    VARCHAR(255) NULL,
  PRIMARY KEY (kcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
